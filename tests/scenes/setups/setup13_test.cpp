// Setup 13: the pendulum's build pose, bullets through the sensor chain, a struck
// coin swinging without removing the bullet, and a fresh pose on every entry.
#include "scenes/setups/setup13.h"

#include <gtest/gtest.h>

#include <cmath>

#include "special_fixture.h"
#include "support/body_material.h"
#include "support/pivots.h"

namespace {

using setups::Setup13State;
using special_test::SpecialWorld;
using special_test::touchFor;
using test_support::distance;

class Setup13Test : public special_test::SceneTest<Setup13State> {
 protected:
  // Entering the level fills scene and st, which every test below uses straight away.
  void SetUp() override { enter("level13"); }

  // Follows a fired bullet until it is gone; returns its last place.
  eng::Vec2 followUntilGone(const eng::DisplayPtr& bullet, double maxMs = 4000) {
    // Starting from the present place gives a sensible answer even if the bullet is already gone.
    eng::Vec2 last{bullet->x, bullet->y};
    w.runUntil(
        [&] {
          // The place is only updated while the bullet is alive, so the result is where it was
          // last seen before its removal. If maxMs runs out first, the result is simply its latest
          // place, so callers must check removed() themselves.
          if (!bullet->removed()) last = {bullet->x, bullet->y};
          return bullet->removed();
        },
        maxMs);
    return last;
  }
};

TEST_F(Setup13Test, BuildsTheChainHangingStraightFromTheBar) {
  EXPECT_EQ(scene->titleLabel()->text(), "SETUP 13");
  EXPECT_EQ(scene->canCount(), 0u);

  auto* bar = dynamic_cast<eng::RectShape*>(st->bar.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_DOUBLE_EQ(bar->x, 730);
  EXPECT_DOUBLE_EQ(bar->y, 100);
  EXPECT_DOUBLE_EQ(bar->width, 120);
  EXPECT_DOUBLE_EQ(bar->height, 20);
  EXPECT_EQ(bar->fill.r, 0);
  EXPECT_EQ(bar->fill.g, 0);
  EXPECT_EQ(bar->fill.b, 0);
  EXPECT_EQ(bar->fill.a, 255);
  EXPECT_EQ(w.body(st->bar).type(), eng::BodyType::Static);
  EXPECT_FALSE(w.body(st->bar).isSensor());
  test_support::expectMaterial(w.body(st->bar), 40, {2, 0.7, 0.1});

  ASSERT_EQ(st->links.size(), 14u);
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("link " + std::to_string(k));
    const auto& link = st->links[k - 1];
    EXPECT_EQ(dynamic_cast<eng::Image&>(*link).file, "link.png");
    EXPECT_DOUBLE_EQ(link->x, 728);
    EXPECT_DOUBLE_EQ(link->y, 105 + 14 * k);
    auto b = w.body(link);
    EXPECT_EQ(b.type(), eng::BodyType::Dynamic);
    EXPECT_TRUE(b.isSensor());
    test_support::expectMaterial(b, 40, {2, 0, 0});
  }
  EXPECT_DOUBLE_EQ(st->links.front()->y, 119);
  EXPECT_DOUBLE_EQ(st->links.back()->y, 301);

  const auto& coin = st->coin;
  EXPECT_EQ(dynamic_cast<eng::Image&>(*coin).file, "half-dollar2.png");
  EXPECT_DOUBLE_EQ(coin->x, 728);
  EXPECT_DOUBLE_EQ(coin->y, 292);
  EXPECT_FALSE(w.body(coin).isSensor());
  EXPECT_EQ(w.body(coin).type(), eng::BodyType::Dynamic);
  EXPECT_NEAR(test_support::circleRadius(w.body(coin), 40), 46, 1e-4);
  test_support::expectMaterial(w.body(coin), 40, {1, 0.4, 0.2});
  EXPECT_EQ(w.engine.physics().jointCount(), 15u);
  EXPECT_EQ(st->prevLink, st->links[12]) << "left on link 13 after the build";

  // Bar, links 1 to 14, coin, right after the title.
  auto& g = scene->group();
  int at = g.indexOf(scene->titleLabel().get());
  EXPECT_EQ(g.indexOf(bar), at + 1);
  for (int k = 0; k < 14; ++k) EXPECT_EQ(g.indexOf(st->links[k].get()), at + 2 + k);
  EXPECT_EQ(g.indexOf(coin.get()), at + 16);
  for (auto* obj : {st->bar.get(), st->coin.get(), st->links[3].get()}) {
    EXPECT_EQ(obj->type, "");
    EXPECT_EQ(obj->myName, "");
    EXPECT_EQ(obj->name, "");
  }
}

// The fifteen pivots as built: which bodies each joins, and where. Both anchors of
// a joint lie on its point while every body stands in the build pose.
TEST_F(Setup13Test, FifteenPivotsJoinTheChainAtItsPoints) {
  struct Joint {
    int first, second;  // 0 the bar, 1 to 14 a link, 15 the coin
    double anchorY;     // every anchor is at x 728
  };
  const Joint joints[] = {{0, 1, 110},   {1, 2, 124},   {2, 3, 138},   {3, 4, 152},   {4, 5, 166},
                          {5, 6, 180},   {6, 7, 194},   {7, 8, 208},   {8, 9, 222},   {9, 10, 236},
                          {10, 11, 250}, {11, 12, 264}, {12, 13, 278}, {13, 14, 292}, {15, 14, 292}};
  auto bodyOf = [&](int i) -> const b2Body* {
    const eng::DisplayPtr& obj = i == 0 ? st->bar : i == 15 ? st->coin : st->links[i - 1];
    return w.body(obj).raw();
  };
  auto pivots = test_support::pivotsOf(w.engine.physics());
  ASSERT_EQ(pivots.size(), 15u);
  for (size_t j = 0; j < 15; ++j) {
    SCOPED_TRACE("joint " + std::to_string(j + 1));
    const auto& p = pivots[j];
    EXPECT_EQ(p.first, bodyOf(joints[j].first));
    EXPECT_EQ(p.second, bodyOf(joints[j].second));
    EXPECT_TRUE(p.revolute);
    EXPECT_FALSE(p.limited) << "the chain swings freely";
    EXPECT_FALSE(p.collideConnected);
    for (eng::Vec2 a : {p.firstAnchor, p.secondAnchor}) {
      EXPECT_NEAR(a.x, 728, 1e-3);
      EXPECT_NEAR(a.y, joints[j].anchorY, 1e-3);
    }
  }
}

// Struck, the coin swings about the bar's bottom edge at (728, 110): link 1 turns
// about that point, 9 below it, each link hangs 9 below the joint above it and 5
// above the one below, the coin turns about its own centre on link 14, and the
// chain keeps the coin about 182 from the top joint (the engine's joints give a
// little under the heavy coin).
TEST_F(Setup13Test, StruckCoinSwingsFromTheTopOfTheChain) {
  scene->fire(touchFor(255));
  ASSERT_TRUE(w.runUntil([&] { return std::abs(w.body(st->coin).linearVelocity().x) > 1; }, 1500));
  const eng::Vec2 top{728, 110};
  double widest = 0;
  for (int f = 0; f < 90; ++f) {
    w.engine.runFrame();
    SCOPED_TRACE("frame " + std::to_string(f));
    auto pivots = test_support::pivotsOf(w.engine.physics());
    ASSERT_EQ(pivots.size(), 15u);
    EXPECT_NEAR(distance(pivots[0].secondAnchor, top), 0, 1);
    EXPECT_NEAR(distance({st->links[0]->x, st->links[0]->y}, top), 9, 1);
    for (size_t k = 0; k < 14; ++k) {
      eng::Vec2 centre{st->links[k]->x, st->links[k]->y};
      EXPECT_NEAR(distance(centre, pivots[k].secondAnchor), 9, 1e-3) << "link " << k + 1;
      if (k < 13) {
        EXPECT_NEAR(distance(centre, pivots[k + 1].firstAnchor), 5, 1e-3) << "link " << k + 1;
      }
    }
    eng::Vec2 coin{st->coin->x, st->coin->y};
    EXPECT_NEAR(distance(coin, pivots[14].firstAnchor), 0, 1e-3);
    EXPECT_NEAR(distance(coin, pivots[14].secondAnchor), 0, 2);
    EXPECT_NEAR(distance(coin, top), 182, 6);
    widest = std::max(widest, std::abs(coin.x - 728));
  }
  EXPECT_GT(widest, 20) << "it did swing";
}

TEST_F(Setup13Test, AtRestTheCoinHangsWhereItWasBuilt) {
  w.engine.advance(3000);
  EXPECT_NEAR(st->coin->x, 728, 1);
  // The height is allowed more play than the sideways place, since the hanging chain can give a
  // little under the coin's weight.
  EXPECT_NEAR(st->coin->y, 292, 4);
  EXPECT_NEAR(st->links[6]->x, 728, 1);
}

TEST_F(Setup13Test, BulletCrossesTheChainWithoutSlowingOrMovingIt) {
  scene->fire(touchFor(150));  // about 185 when it reaches the chain, above the coin
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  auto body = w.body(bullet);
  // The speed is read at x 600 and again beyond x 850, on either side of the chain at x 728.
  // Gravity does not change horizontal speed, so any loss between the two would have to come from
  // a contact.
  w.runUntil([&] { return bullet->x > 600; });
  double vx = body.linearVelocity().x;
  w.runUntil([&] { return bullet->x > 850; });
  EXPECT_FALSE(bullet->removed());
  EXPECT_NEAR(body.linearVelocity().x, vx, 0.5);
  for (const auto& link : st->links) EXPECT_NEAR(link->x, 728, 0.5);
  EXPECT_NEAR(st->coin->x, 728, 0.5);
}

TEST_F(Setup13Test, StruckCoinSwingsAndTheBulletLivesOnToAWall) {
  scene->fire(touchFor(255));  // drops to the coin's centre height by x 682
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  // The coin hangs almost still until it is struck, so a sideways speed above 1 marks the hit.
  ASSERT_TRUE(w.runUntil([&] { return std::abs(w.body(st->coin).linearVelocity().x) > 1; }, 1500));
  EXPECT_FALSE(bullet->removed()) << "the coin removes nothing";
  double maxX = st->coin->x;
  // The coin swings back again, so the furthest point over 60 frames is kept and not just the
  // place where it ends up.
  for (int i = 0; i < 60; ++i) {
    w.engine.runFrame();
    maxX = std::max(maxX, st->coin->x);
  }
  EXPECT_GT(maxX, 728 + 5) << "pushed to the right, it swings";
  eng::Vec2 last = followUntilGone(bullet);
  // followUntilGone also returns when its time is up, so the removal is confirmed before the last
  // place is judged.
  EXPECT_TRUE(bullet->removed());
  // Only a boundary wall takes it: past the left or right wall's face, or down at the floor.
  EXPECT_TRUE(last.x < -50 || last.x > 1074 || last.y > 650) << last.x << ", " << last.y;
  w.engine.advance(5000);
  EXPECT_FALSE(st->coin->removed()) << "the coin never reaches a wall";
}

TEST_F(Setup13Test, BarStopsBulletsWithoutRemovingThem) {
  scene->fire(touchFor(75));  // about 100 by the bar's left end at x 670
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  auto body = w.body(bullet);
  // A bullet leaves at about 1000 units/s, so falling below 500 means that it hit the bar. Testing
  // removed() first ends the wait without asking a removed bullet's body for its speed.
  ASSERT_TRUE(w.runUntil([&] { return bullet->removed() || body.linearVelocity().x < 500; }, 1500));
  EXPECT_FALSE(bullet->removed());
  EXPECT_LT(bullet->x, 670 + 5) << "it did not pass through the bar";
}

TEST_F(Setup13Test, SwingingCoinStrikesTheBarWhileLinksPassThroughIt) {
  // Thrown straight up, the coin's rim would pass the bar's bottom edge at y 110.
  w.body(st->coin).setLinearVelocity(0, -1500);
  double minTop = 1e9, minLinkY = 1e9;
  for (int i = 0; i < 90; ++i) {
    w.engine.runFrame();
    // The coin's radius is 46, so this is the top of its rim. The smallest value over the run
    // shows how high it came.
    minTop = std::min(minTop, st->coin->y - 46);
    for (const auto& link : st->links) minLinkY = std::min(minLinkY, link->y);
  }
  // The 4 units of slack allow for the slight overlap that a physics step can leave when two solid
  // bodies collide hard.
  EXPECT_GT(minTop, 110 - 4);
  EXPECT_LT(minLinkY, 110) << "links are sensors and go into the bar";
}

TEST_F(Setup13Test, EveryEntryStartsFromTheBuildPose) {
  scene->fire(touchFor(255));
  w.engine.advance(600);
  // The coin must really have been moved first, or finding it in place after the new entry would
  // prove nothing.
  ASSERT_GT(std::abs(st->coin->x - 728), 1);
  w.engine.scenes().go("loadlevel13");
  w.engine.advance(1200);
  auto& again = w.current();
  auto& againSt = range_test::stateOf<Setup13State>(again);
  EXPECT_NEAR(againSt.coin->x, 728, 0.5);
  EXPECT_NEAR(againSt.coin->y, 292, 4);
  EXPECT_EQ(again.bulletCount(), 0u);
  // Still fifteen and not thirty, so leaving the scene took the first pendulum's joints out of the
  // physics world.
  EXPECT_EQ(w.engine.physics().jointCount(), 15u);
}

}  // namespace
