// Setups 14 and 15: the closed box on every screen shape, walls that remove
// bullets only, the single balloon, and the six random balloons with their draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/random.h"
#include "scenes/setups/box_walls.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/setup15.h"
#include "special_fixture.h"

namespace {

using setups::Setup14State;
using setups::Setup15State;
using special_test::SpecialWorld;
using special_test::touchFor;

// --- box walls ---

TEST(BoxWallPlan, TopAndBottomFollowTheScreenTheSidesTheContent) {
  struct Case {
    double m, topY, bottomY;
  };
  // The top wall's centre is at -50 - m and the bottom's at 650 + m, so a margin of 84 gives -134
  // and 734. The side walls do not depend on m.
  const Case cases[] = {{0, -50, 650}, {84, -134, 734}, {300, -350, 950}};
  for (const auto& c : cases) {
    SCOPED_TRACE("m = " + std::to_string(c.m));
    auto p = setups::boxWallPlan(c.m);
    EXPECT_DOUBLE_EQ(p[0].x, 512);
    EXPECT_DOUBLE_EQ(p[0].y, c.topY);
    EXPECT_DOUBLE_EQ(p[1].y, c.bottomY);
    EXPECT_DOUBLE_EQ(p[2].x, -50);
    // The side walls are 100 thick, so centres at -50 and 1074 put their inner faces at x 0 and x
    // 1024.
    EXPECT_DOUBLE_EQ(p[3].x, 1074);
    EXPECT_DOUBLE_EQ(p[2].y, 300);
    // Centred on 512, a width of 2048 reaches from -512 to 1536, well past the outer faces of both
    // side walls.
    EXPECT_DOUBLE_EQ(p[0].width, 2048);
    EXPECT_DOUBLE_EQ(p[0].height, 100);
    EXPECT_DOUBLE_EQ(p[2].width, 100);
    EXPECT_DOUBLE_EQ(p[2].height, 1200);
  }
}

TEST(BoxWallPlan, FrameStaysClosedForEveryMarginUpTo300) {
  // The side walls cover y -300 to 900. At a margin of 300 the top wall covers -400 to -300, so
  // the two just meet, and a larger margin would open a gap at the corners unless the sides grew
  // as well.
  for (int m = 0; m <= 300; ++m) {
    auto p = setups::boxWallPlan(m);
    // lo and hi give a wall's near and far edge along one axis: y when vertical is true, otherwise
    // x.
    auto lo = [](const setups::WallCentre& c, bool vertical) {
      return vertical ? c.y - c.height / 2 : c.x - c.width / 2;
    };
    auto hi = [](const setups::WallCentre& c, bool vertical) {
      return vertical ? c.y + c.height / 2 : c.x + c.width / 2;
    };
    for (int horiz : {0, 1})
      for (int side : {2, 3}) {
        // Each corner: the top or bottom wall and a side wall share some area.
        bool xs = lo(p[horiz], false) <= lo(p[side], false) && hi(p[side], false) <= hi(p[horiz], false);
        // The comparison includes equality, which is what lets the walls merely meet at the
        // largest margin.
        bool ys = hi(p[horiz], true) >= lo(p[side], true) && lo(p[horiz], true) <= hi(p[side], true);
        ASSERT_TRUE(xs && ys) << "m " << m << " walls " << horiz << ", " << side;
      }
    EXPECT_DOUBLE_EQ(hi(p[0], true), -m) << "top wall's inner face on the physical top edge";
    EXPECT_DOUBLE_EQ(lo(p[1], true), 600 + m);
  }
}

TEST(BulletOnlyWall, RemovesABulletAtItsFirstBeganContactOnly) {
  eng::Engine e{range_test::options()};
  auto bullet = eng::newImage(e, nullptr, "glock_bullet1.png");
  bullet->type = "bullet";
  auto balloon = eng::newImage(e, nullptr, "balloon.png");
  balloon->name = "balloon";
  auto wall = eng::newRect(nullptr, 0, 0, 10, 10);
  struct Case {
    const char* what;
    eng::CollisionPhase phase;
    eng::DisplayPtr other;
    bool removed;
  };
  auto g = eng::newGroup(nullptr);
  const Case cases[] = {
      {"ended, bullet", eng::CollisionPhase::Ended, bullet, false},
      {"began, balloon", eng::CollisionPhase::Began, balloon, false},
      {"began, bullet", eng::CollisionPhase::Began, bullet, true},
      {"began again, bullet already gone", eng::CollisionPhase::Began, bullet, true},
  };
  g->insert(bullet);
  g->insert(balloon);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setups::bulletOnlyWall(eng::CollisionEvent{c.phase, wall, c.other});
    EXPECT_EQ(c.other->removed(), c.removed);
  }
  EXPECT_EQ(g->numChildren(), 1u);
}

struct Screen {
  int pw, ph;
  // The margin above and below the content, in content units. A 1024 x 768 screen has 168 units
  // more than the 600 of content, so 84 on each side; 2048 x 1200 is an exact doubling and has
  // none.
  double m;
};

TEST(Setup14Build, BoxWallsThenTheBalloonOnEveryScreen) {
  // The 1280 x 600 screen is wider than the content but no taller, so its spare room lies at the
  // sides and the margin stays 0.
  const Screen screens[] = {{1024, 600, 0}, {1024, 768, 84}, {2048, 1200, 0}, {1280, 600, 0}};
  for (const auto& sc : screens) {
    SCOPED_TRACE(std::to_string(sc.pw) + " x " + std::to_string(sc.ph));
    SpecialWorld w(range_test::options(sc.pw, sc.ph));
    auto& st = w.enterFor<Setup14State>("level14");
    auto& s = w.current();
    EXPECT_EQ(s.titleLabel()->text(), "SETUP 14");
    EXPECT_DOUBLE_EQ(s.titleOffset(), sc.m);
    const auto& b = st.box;
    auto plan = setups::boxWallPlan(sc.m);
    // Listed in the order boxWallPlan uses, so that one index serves both the built wall and its
    // expected place.
    const eng::DisplayPtr walls[] = {b.top, b.bottom, b.left, b.right};
    auto& g = s.group();
    int at = g.indexOf(s.titleLabel().get());
    for (int i = 0; i < 4; ++i) {
      auto* r = dynamic_cast<eng::RectShape*>(walls[i].get());
      ASSERT_NE(r, nullptr);
      EXPECT_DOUBLE_EQ(r->x, plan[i].x);
      EXPECT_DOUBLE_EQ(r->y, plan[i].y);
      EXPECT_DOUBLE_EQ(r->width, plan[i].width);
      EXPECT_DOUBLE_EQ(r->height, plan[i].height);
      EXPECT_EQ(r->fill.a, 255);
      EXPECT_EQ(r->fill.r + r->fill.g + r->fill.b, 0);
      EXPECT_EQ(r->type, "");
      EXPECT_EQ(w.body(walls[i]).type(), eng::BodyType::Static);
      EXPECT_EQ(g.indexOf(r), at + 1 + i) << "right after the title, in order";
    }
    const auto& balloon = st.balloon;
    auto* img = dynamic_cast<eng::Image*>(balloon.get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file, "balloon.png");
    EXPECT_DOUBLE_EQ(img->width, 92);
    EXPECT_DOUBLE_EQ(img->height, 142);
    EXPECT_DOUBLE_EQ(img->x, 580);
    EXPECT_DOUBLE_EQ(img->y, 180);
    EXPECT_EQ(img->name, "balloon");
    EXPECT_EQ(img->type, "");
    EXPECT_EQ(w.body(balloon).type(), eng::BodyType::Dynamic);
    // The balloon's body gets one fixture for each shape listed for it in the physics data, so a
    // shape that failed to attach would show up here.
    EXPECT_EQ(w.body(balloon).fixtureCount(),
              static_cast<int>(setups::shapedefs::physicsData().get("balloon").size()));
    // The four walls take at + 1 to at + 4, so the balloon comes straight after them, and before
    // the gun.
    EXPECT_EQ(g.indexOf(balloon.get()), at + 5);
    EXPECT_LT(g.indexOf(balloon.get()), g.indexOf(s.gun().group().get()));
    EXPECT_EQ(s.canCount(), 0u);
    EXPECT_TRUE(s.stands().empty());
  }
}

class Setup14Play : public special_test::SceneTest<Setup14State> {
 protected:
  void SetUp() override { enter("level14"); }
};

TEST_F(Setup14Play, BalloonFallsOntoTheBottomWallAndStays) {
  // It may topple off its narrow knot; either way it ends lying on the bottom wall.
  w.engine.advance(12000);
  EXPECT_FALSE(st->balloon->removed());
  // Half of the balloon's 142 height is 71, so standing upright its centre would be at about 529.
  // Lying on its side, half its width of 92 puts the centre near 554. The two bounds, 528 and 560,
  // admit both.
  EXPECT_GT(st->balloon->y, 600 - 71 - 1);
  EXPECT_LT(st->balloon->y, 600 - 40);
  auto v = w.body(st->balloon).linearVelocity();
  EXPECT_LT(std::hypot(v.x, v.y), 5) << "at rest";
}

TEST_F(Setup14Play, BulletPushesTheBalloonAndVanishesOnlyAtAWall) {
  // The balloon is given time to settle first, so that the later shift from x0 comes from the
  // bullet and not from the fall.
  w.engine.advance(5000);
  double x0 = st->balloon->x;
  scene->fire(touchFor(500));  // about 530 by the time it reaches the balloon
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  ASSERT_TRUE(w.runUntil([&] { return std::abs(st->balloon->x - x0) > 2; }, 1500)) << "the hit pushes it";
  EXPECT_FALSE(bullet->removed()) << "the balloon does not remove it";
  eng::Vec2 last{};
  w.runUntil(
      [&] {
        // Only updated while the bullet lives, so it holds the last place before removal. That is
        // why atWall below allows 10 units inside the box's faces.
        if (!bullet->removed()) last = {bullet->x, bullet->y};
        return bullet->removed();
      },
      5000);
  EXPECT_TRUE(bullet->removed());
  bool atWall = last.x < 10 || last.x > 1014 || last.y > 590 || last.y < 10;
  EXPECT_TRUE(atWall) << last.x << ", " << last.y;
  EXPECT_FALSE(st->balloon->removed());
}

TEST_F(Setup14Play, ShotSoLowItOverlapsTheBottomWallLosesTheBulletAtOnce) {
  // The bullet starts a little below the touch height, about 6 units going by touchFor in
  // bomb_fixture.h. That is near y 604, already past the wall's inner face at y 600.
  scene->fire(598);
  ASSERT_EQ(scene->bulletCount(), 1u);
  w.engine.runFrame();
  w.engine.runFrame();
  EXPECT_EQ(scene->bulletCount(), 0u);
}

TEST_F(Setup14Play, BulletInACornerIsRemovedOnce) {
  // Each bullet is placed in a corner where two walls meet, bottom and right here and top and left
  // in the next line. It can thus begin contact with both in one step, and the second contact must
  // cope with a bullet that is already gone.
  special_test::bulletAt(*scene, 1024, 600);
  special_test::bulletAt(*scene, 0, -1);
  w.engine.runFrame();
  w.engine.runFrame();
  EXPECT_EQ(scene->bulletCount(), 0u);
}

TEST_F(Setup14Play, BalloonThrownAtTheWallsStaysInTheBox) {
  auto body = w.body(st->balloon);
  const eng::Vec2 throws[] = {{3000, 0}, {0, -3000}, {-3000, 0}, {2000, 2000}};
  for (auto v : throws) {
    // Each throw starts from wherever the one before left the balloon, so the four also try hits
    // from places and angles that are not set up by hand.
    body.setLinearVelocity(v.x, v.y);
    w.engine.advance(700);
    EXPECT_FALSE(st->balloon->removed());
    EXPECT_GT(st->balloon->x, 0);
    EXPECT_LT(st->balloon->x, 1024);
    EXPECT_GT(st->balloon->y, 0);
    EXPECT_LT(st->balloon->y, 600);
  }
}

TEST_F(Setup14Play, BoundaryWallsOutsideTheBoxAlsoRemoveBulletsOnly) {
  // Floor, right and left boundary walls, each touched by a can and by a bullet.
  const eng::Vec2 spots[] = {{512, 676}, {1100, 300}, {-100, 300}};
  std::vector<eng::DisplayPtr> cans, bullets;
  for (auto p : spots) {
    cans.push_back(range::makeCan(w.engine, scene->group(), p.x - 12, p.y - 20));
    bullets.push_back(special_test::bulletAt(*scene, p.x, p.y + 30));  // clear of the can
  }
  w.engine.advance(100);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("wall " + std::to_string(i));
    EXPECT_FALSE(cans[i]->removed());
    EXPECT_TRUE(bullets[i]->removed());
  }
}

// --- Setup 15 ---

TEST(RoundedRandomInRange, WholeNumbersWithHalfWeightEnds) {
  std::map<long, int> counts;
  const int n = 300000;
  eng::Random random(15);
  for (int i = 0; i < n; ++i) ++counts[setups::roundedRandomInRange(random, 300, 900)];
  EXPECT_EQ(counts.begin()->first, 300);
  EXPECT_EQ(counts.rbegin()->first, 900);
  EXPECT_EQ(counts.size(), 601u);
  double mid = static_cast<double>(n) / 600;
  double ends = (counts[300] + counts[900]) / 2.0;
  EXPECT_GT(ends / mid, 0.4);
  EXPECT_LT(ends / mid, 0.6);
  EXPECT_GT(counts[600] / mid, 0.8);
}

TEST(RoundedRandomInRange, EqualAndReversedBounds) {
  struct Case {
    double low, high;
    long min, max;
  };
  const Case cases[] = {
      {7, 7, 7, 7}, {2.4, 2.4, 2, 2}, {2.6, 2.6, 3, 3}, {10, 0, 10, 20},  // beyond low, away from high
  };
  eng::Random random(16);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    for (int i = 0; i < 2000; ++i) {
      long v = setups::roundedRandomInRange(random, c.low, c.high);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
    }
  }
}

TEST(Setup15Build, SixBalloonsAtTwelveDrawsXBeforeY) {
  SpecialWorld w;
  eng::Random replay(1234);
  std::vector<eng::Vec2> expected;
  for (int i = 0; i < 6; ++i) {
    double x = static_cast<double>(setups::roundedRandomInRange(replay, 300, 900));
    double y = static_cast<double>(setups::roundedRandomInRange(replay, 100, 500));
    expected.push_back({x, y});
  }
  w.engine.random().seed(1234);
  auto& st = w.enterFor<Setup15State>("level15");
  auto& s = w.current();
  EXPECT_EQ(s.titleLabel()->text(), "SETUP 15");
  ASSERT_EQ(st.balloons.size(), 6u);
  auto& g = s.group();
  int firstBalloon = g.indexOf(st.box.right.get()) + 1;
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("balloon " + std::to_string(i + 1));
    const auto& b = st.balloons[i];
    EXPECT_DOUBLE_EQ(b->x, expected[i].x);
    EXPECT_DOUBLE_EQ(b->y, expected[i].y);
    EXPECT_EQ(b->name, "balloon");
    EXPECT_EQ(w.body(b).type(), eng::BodyType::Dynamic);
    EXPECT_EQ(g.indexOf(b.get()), firstBalloon + static_cast<int>(i));
    // Wholly inside the content area when made.
    auto bb = b->contentBounds();
    EXPECT_GE(bb.xMin, 254);
    EXPECT_LE(bb.xMax, 946);
    EXPECT_GE(bb.yMin, 29);
    EXPECT_LE(bb.yMax, 571);
  }
  EXPECT_LT(g.indexOf(st.balloons.back().get()), g.indexOf(s.gun().group().get()));
  EXPECT_EQ(g.indexOf(st.box.top.get()), g.indexOf(s.titleLabel().get()) + 1);
}

TEST(Setup15Build, TwoEntriesGiveTwoLayouts) {
  SpecialWorld w;
  // The places are copied out as plain numbers, so they remain available after the first scene has
  // been left.
  auto layout = [&] {
    auto& st = w.enterFor<Setup15State>("level15");
    std::vector<double> out;
    for (auto& b : st.balloons) {
      out.push_back(b->x);
      out.push_back(b->y);
    }
    return out;
  };
  auto first = layout();
  // The generator is not reseeded between the entries, so the second layout continues the same
  // sequence. Twelve whole numbers all repeating by chance is too unlikely to matter.
  w.engine.scenes().go("loadlevel15");
  w.engine.advance(1200);
  std::vector<double> second;
  for (auto& b : range_test::stateOf<Setup15State>(w.current()).balloons) {
    second.push_back(b->x);
    second.push_back(b->y);
  }
  // Vectors of different lengths would also count as unequal, so the length is settled before the
  // layouts are compared.
  ASSERT_EQ(second.size(), 12u);
  EXPECT_NE(first, second);
}

TEST(Setup15Play, BalloonsPileOnTheBottomAndNoneIsEverRemoved) {
  SpecialWorld w;
  auto& st = w.enterFor<Setup15State>("level15");
  auto& s = w.current();
  w.engine.advance(5000);
  // The shots go from high to low, 400 ms apart, into a pile that has had five seconds to form, so
  // later ones meet balloons already pushed about.
  for (double y : {450.0, 500.0, 540.0, 570.0}) {
    s.fire(touchFor(y));
    w.engine.advance(400);
  }
  // Time for the pile to settle again, since a balloon still in the air after a hit could be above
  // the y 300 limit.
  w.engine.advance(4000);
  for (auto& b : st.balloons) {
    EXPECT_FALSE(b->removed());
    EXPECT_GT(b->y, 300) << "down in the pile";
    EXPECT_LT(b->y, 600);
    EXPECT_GT(b->x, 0);
    EXPECT_LT(b->x, 1024);
  }
}

}  // namespace
