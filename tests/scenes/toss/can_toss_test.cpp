// Can Toss: how a thrown can flies under the range scene's gravity, where it
// leaves, and that bullets only push it.
#include "scenes/toss/can_toss.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

// Can Toss's thrown can: "soda_can.png" at its natural size, a dynamic body on its
// rectangle with density 0.2, friction 0.1 and bounce 0.5, no tags, no listener.
toss::LaunchObject thrownCan() {
  toss::LaunchObject can;
  can.image = "soda_can.png";
  can.body.fixtures.push_back(eng::material(0.2, 0.1, 0.5));
  return can;
}

// A can placed as the launch step places it, then given a known upward speed.
eng::DisplayPtr throwCan(TossWorld& w, range::RangeScene& scene, double left, double upSpeed) {
  auto can = toss::placeLaunchObject(scene, thrownCan(), left, 600);
  w.engine.physics().bodyOf(can.get()).setLinearVelocity(0, -upSpeed);
  return can;
}

TEST(CanTossFlight, RiseFollowsTheRangeGravity) {
  struct Case {
    double speed;
    double topAtApex;  // 600 - v^2 / (2 * 196)
  };
  // The slowest and the fastest throw: the fast one's top leaves the screen.
  const Case cases[] = {{300, 600 - 229.6}, {500, 600 - 637.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    TossWorld w;
    w.engine.random().seed(3);
    auto& scene = w.enter("level1-can-toss");
    auto can = throwCan(w, scene, 150, c.speed);
    double top = 1e9;
    for (int f = 0; f < 180; ++f) {
      w.engine.runFrame();
      top = std::min(top, can->contentBounds().yMin);
    }
    EXPECT_NEAR(top, c.topAtApex, 6);
  }
}

TEST(CanTossFlight, AnUntouchedCanFallsBackAndGoesAtTheFloor) {
  TossWorld w;
  w.engine.random().seed(5);
  auto& scene = w.enter("level1-can-toss");
  auto can = throwCan(w, scene, 150, 300);
  w.advance(2500);
  EXPECT_FALSE(can->removed());
  w.advance(1500);
  EXPECT_TRUE(can->removed()) << "the floor wall removes whatever touches it";
}

TEST(CanTossFlight, ABulletPushesACanAndFliesOn) {
  TossWorld w;
  auto& scene = w.enter("level1-can-toss");
  auto can = toss::placeLaunchObject(scene, thrownCan(), 200, 280);
  w.press(10, 296);
  auto bullet = toss_test::newestBullet(scene);
  ASSERT_TRUE(bullet);
  w.advance(200);
  EXPECT_FALSE(bullet->removed());
  EXPECT_GT(bullet->x, 260) << "past the can";
  EXPECT_FALSE(can->removed());
  EXPECT_GT(w.engine.physics().bodyOf(can.get()).linearVelocity().x, 50);
}

}  // namespace
