// Setup 10: three bombs on Setup 8's stands, each going off once without a blast,
// and the divider that only its tab menu has.
#include "scenes/setups/setup10.h"

#include <gtest/gtest.h>

#include "bomb_fixture.h"
#include "support/body_material.h"

namespace {

using bomb_test::bombNamed;
using bomb_test::BombWorld;
using bomb_test::bulletAt;
using bomb_test::touchFor;
using range_test::blasts;
using range_test::imagesOf;

// Bomb centres (the bomb image is 44 x 80).
struct BombCase {
  const char* name;
  const char* explosion;
  // With a 44 x 80 image the left edge is at cx - 22 and the bomb reaches from cy - 40 to cy + 40.
  // Bomb 2, for example, starts at x 850 and covers y 242 to 322.
  double cx, cy;
};
// The heights let a bullet reach each bomb without touching another. One aimed at bomb 3's centre
// is near y 367 when it passes bomb 1 at x 532, above that bomb's top at y 402.
const BombCase kBombs[] = {
    {"bomb1", "explosion1", 532, 442}, {"bomb2", "explosion2", 872, 282}, {"bomb3", "explosion3", 702, 381}};

TEST(Setup10Build, StandsAndBombsInTableOrderWithTheirBodiesAndTags) {
  struct Target {
    const char* image;
    double left, top;
    const char* tag;  // stands: type; bombs: name and type
    bool bomb;
  };
  const Target targets[] = {
      {"stand-2.png", 455, 480, "popStand", false}, {"bomb.png", 510, 402, "bomb1", true},
      {"stand-2.png", 790, 320, "popStand", false}, {"bomb.png", 850, 242, "bomb2", true},
      {"stand-3.png", 659, 420, "popStand", false}, {"bomb.png", 680, 341, "bomb3", true},
  };
  BombWorld w;
  auto& s = w.enter("level10");
  EXPECT_EQ(s.titleLabel()->text(), "SETUP 10");
  EXPECT_EQ(s.canCount(), 0u);
  // Six targets, right after the title label, in table order.
  auto& kids = s.group().children();
  size_t at = static_cast<size_t>(s.group().indexOf(s.titleLabel().get())) + 1;
  for (const auto& t : targets) {
    SCOPED_TRACE(t.tag);
    ASSERT_LT(at, kids.size());
    auto* img = dynamic_cast<const eng::Image*>(kids[at].get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file, t.image);
    auto box = img->contentBounds();
    EXPECT_DOUBLE_EQ(box.xMin, t.left);
    EXPECT_DOUBLE_EQ(box.yMin, t.top);
    auto body = w.engine.physics().bodyOf(img);
    ASSERT_TRUE(body.valid());
    EXPECT_EQ(body.type(), eng::BodyType::Static);
    EXPECT_EQ(img->type, t.tag);
    if (t.bomb) {
      EXPECT_EQ(img->name, t.tag);
      EXPECT_EQ(img->myName, "");
      test_support::expectMaterial(body, 40, {0.2, 0.1, 0.5});
    } else {
      EXPECT_EQ(img->myName, "popStand");
      EXPECT_NEAR(test_support::materialOf(body, 40).friction, 0.5, 1e-6);
    }
    ++at;
  }
  EXPECT_EQ(s.stands().size(), 3u);
  EXPECT_TRUE(w.loaded("explosion.wav"));
}

TEST(Setup10Play, EachBombGoesOffAloneUnderItsOwnExplosion) {
  for (const auto& c : kBombs) {
    SCOPED_TRACE(c.name);
    BombWorld w;
    auto& s = w.enter("level10");
    w.press(500, touchFor(c.cx - 22, c.cy));
    ASSERT_TRUE(w.runUntil([&] { return !bombNamed(s.group(), c.name); }));
    auto b = blasts(s.group());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->id, c.explosion);
    EXPECT_NEAR(b[0]->x, c.cx, 1e-9);
    EXPECT_NEAR(b[0]->y, c.cy, 1e-9);
    EXPECT_DOUBLE_EQ(b[0]->xScale, 1.44);  // 44 + 100
    EXPECT_EQ(w.plays("explosion.wav"), 1);
    EXPECT_TRUE(w.playedOnce());
    EXPECT_EQ(s.bulletCount(), 0u);
    for (const auto& other : kBombs)
      if (other.name != c.name) {
        EXPECT_NE(bombNamed(s.group(), other.name), nullptr) << other.name;
      }
    EXPECT_EQ(imagesOf(s.group(), "stand-2.png").size() + imagesOf(s.group(), "stand-3.png").size(), 3u);
    // No blast: nothing moves and the explosion hides on time.
    w.engine.advance(400);
    EXPECT_FALSE(b[0]->visible);
    EXPECT_EQ(w.plays("explosion.wav"), 1);
  }
}

TEST(Setup10Play, TwoBulletsInOneStepGiveOneBlastAndTheSecondBulletStays) {
  BombWorld w;
  auto& s = w.enter("level10");
  // Both overlap bomb 2's left edge, one high and one low.
  auto first = bulletAt(s, 852, 262);
  auto second = bulletAt(s, 852, 302);
  // Both contacts begin within this single step, so the second arrives when the bomb has already
  // gone off and must neither start another blast nor use up its bullet.
  w.engine.runFrame();
  EXPECT_EQ(bombNamed(s.group(), "bomb2"), nullptr);
  EXPECT_EQ(blasts(s.group()).size(), 1u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  // The inequality holds when exactly one of the two is removed. It leaves open which one, since
  // that depends on the order in which the contacts are reported.
  EXPECT_NE(first->removed(), second->removed());  // exactly one taken by the bomb
}

TEST(Setup10Play, BulletOnBombAndStandTogetherSetsTheBombOffOnce) {
  BombWorld w;
  auto& s = w.enter("level10");
  // Where bomb 1's foot overlaps stand A's top.
  auto bullet = bulletAt(s, 530, 481);
  w.engine.runFrame();
  EXPECT_TRUE(bullet->removed());
  EXPECT_EQ(bombNamed(s.group(), "bomb1"), nullptr);
  EXPECT_EQ(blasts(s.group()).size(), 1u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_EQ(s.stands().front()->removed(), false);
}

TEST(Setup10Play, AfterItsBombHasGoneABulletFliesThroughToTheWall) {
  BombWorld w;
  auto& s = w.enter("level10");
  w.press(500, touchFor(850, 282));
  ASSERT_TRUE(w.runUntil([&] { return !bombNamed(s.group(), "bomb2"); }));
  // The same touch height as before, so the second bullet crosses the place where bomb 2 stood.
  w.press(500, touchFor(850, 282));
  eng::DisplayPtr bullet;
  // The first bullet went with the bomb, so the one found here is the second shot.
  for (auto& c : s.group().children())
    if (range::isBullet(*c)) bullet = c;
  ASSERT_NE(bullet, nullptr);
  double furthest = 0;
  ASSERT_TRUE(w.runUntil([&] {
    // The greatest x is kept while the bullet flies. The shared pointer keeps the bullet readable
    // after it has left the group.
    furthest = std::max(furthest, bullet->x);
    return bullet->removed();
  }));
  EXPECT_GT(furthest, 1024);  // past the screen: the right wall took it
  EXPECT_EQ(blasts(s.group()).size(), 1u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
}

TEST(Setup10Play, AllBombsGoneThenAFreshEntryHasThemAllAgain) {
  BombWorld w;
  auto& s = w.enter("level10");
  for (const auto& c : kBombs) {
    w.press(500, touchFor(c.cx - 22, c.cy));
    ASSERT_TRUE(w.runUntil([&] { return !bombNamed(s.group(), c.name); })) << c.name;
  }
  EXPECT_TRUE(imagesOf(s.group(), "bomb.png").empty());
  w.press(500, 200);  // still shooting
  EXPECT_EQ(s.bulletCount(), 1u);
  ASSERT_TRUE(w.engine.scenes().go("loadlevel10"));
  w.engine.advance(1500);
  auto& again = w.current();
  ASSERT_NE(&again.group(), nullptr);
  EXPECT_EQ(again.titleLabel()->text(), "SETUP 10");
  EXPECT_EQ(imagesOf(again.group(), "bomb.png").size(), 3u);
  EXPECT_TRUE(blasts(again.group()).empty());
}

TEST(Setup10Play, LeavingJustAfterABlastCancelsItsHide) {
  BombWorld w;
  auto& s = w.enter("level10");
  auto bullet = bulletAt(s, 852, 282);
  w.engine.runFrame();
  ASSERT_EQ(blasts(s.group()).size(), 1u);
  // This pointer keeps the blast alive, so its visibility can still be read after the scene has
  // been cleaned.
  auto blast = blasts(s.group())[0];
  EXPECT_EQ(s.pendingTimers(), 1u);
  s.clean();
  EXPECT_EQ(s.pendingTimers(), 0u);
  EXPECT_FALSE(w.loaded("explosion.wav"));
  // Far longer than the 300 ms a blast normally shows, so a blast still visible afterwards means
  // that its timer was cancelled and not merely late.
  w.engine.advance(1000);
  EXPECT_TRUE(blast->visible);
}

// The menu group's third child, and whether it is the extra divider.
bool hasExtraDivider(const menus::TabMenu& menu) {
  const auto& kids = menu.group()->children();
  if (kids.size() < 3) return false;
  auto* r = dynamic_cast<const eng::RectShape*>(kids[2].get());
  if (!r) return false;
  auto box = r->contentBounds();
  // The group's origin is subtracted so that the test does not depend on where the menu sits on
  // screen. The expected 265 and 212 are offsets inside the menu group, which holds as long as the
  // group is not scaled.
  auto origin = menu.group()->contentTransform().apply({0, 0});
  return r->width == 725 && r->height == 2 && box.xMin - origin.x == 265 && box.yMin - origin.y == 212 &&
         r->fill.r == 0 && r->fill.g == 0 && r->fill.b == 0 && r->fill.a == 55;
}

TEST(Setup10Menu, OnlySetup10sMenuHasTheDividerAcrossTheThirdRow) {
  struct Case {
    const char* scene;
    bool divider;
  };
  // Level 8 is among the cases because Setup 10 uses its stands, yet the divider must not appear
  // there.
  for (Case c : {Case{"level10", true}, Case{"level11", false}, Case{"level12", false}, Case{"level8", false},
                 Case{"level1", false}}) {
    SCOPED_TRACE(c.scene);
    BombWorld w;
    auto& s = w.enter(c.scene);
    EXPECT_EQ(hasExtraDivider(s.menu()), c.divider);
  }
}

}  // namespace
