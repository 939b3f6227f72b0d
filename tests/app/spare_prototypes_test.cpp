// The two physics prototypes that ship beside start-up.
#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "engine/physics.h"

namespace {

using testing_app::Game;

// The clock is probed 20 ms either side of 800 + 360 = 1160 ms: at 1140 ms there are still 58
// bodies, at 1180 ms there are 59. By 1980 ms all three bricks are out, and 2000 ms more adds
// none, so the throwing ends by itself.
TEST(MainCopy, BuildsTheRangeAndThrowsThreeBricks) {
  Game g;
  g.engine->scenes().go("main copy", eng::Transition::None);
  auto& physics = g.engine->physics();
  EXPECT_TRUE(physics.running());
  EXPECT_EQ(physics.scale(), 40);
  EXPECT_EQ(physics.gravity().y, 9.8);  // the physics engine's own default
  EXPECT_TRUE(g.engine->device().statusBarHidden);
  EXPECT_EQ(physics.bodyCount(), 2u + 56u);
  g.advance(800 + 360 - 20);
  EXPECT_EQ(physics.bodyCount(), 58u);
  g.advance(40);
  EXPECT_EQ(physics.bodyCount(), 59u);
  g.advance(800);
  EXPECT_EQ(physics.bodyCount(), 61u);
  g.advance(2000);
  EXPECT_EQ(physics.bodyCount(), 61u);
}

TEST(MainCopy2, EveryTouchThrowsABrick) {
  Game g;
  g.engine->scenes().go("main copy 2", eng::Transition::None);
  auto& physics = g.engine->physics();
  EXPECT_EQ(physics.gravity().y, 4.9);
  EXPECT_EQ(physics.bodyCount(), 58u);
  g.tap(500, 200);
  g.tap(500, 300);
  EXPECT_EQ(physics.bodyCount(), 60u);
  g.advance(500);
  bool thrownRight = false;
  // The cast to a reference throws when child 0 is no group, so the test fails there instead of
  // going through a null pointer.
  auto& group = dynamic_cast<eng::Group&>(*g.engine->scenes().view()->child(0));
  // One matching image moving right is enough; others may rest or fall.
  for (auto& c : group.children())
    if (auto* img = dynamic_cast<eng::Image*>(c.get()); img && img->file == "brick.png") {
      auto body = physics.bodyOf(img);
      thrownRight = thrownRight || body.linearVelocity().x > 0;
    }
  EXPECT_TRUE(thrownRight);
}

}  // namespace
