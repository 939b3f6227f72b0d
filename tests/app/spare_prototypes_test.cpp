// The two physics prototypes that ship beside start-up.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_harness.h"
#include "engine/physics.h"
#include "support/body_material.h"

namespace {

using test_support::expectMaterial;
using testing_app::Game;

// The shown prototype's group.
eng::Group& prototypeGroup(Game& g) {
  return dynamic_cast<eng::Group&>(*g.engine->scenes().view()->child(0));
}

std::vector<eng::Image*> imagesOf(eng::Group& group, const std::string& file) {
  std::vector<eng::Image*> out;
  for (auto& c : group.children())
    if (auto* img = dynamic_cast<eng::Image*>(c.get()); img && img->file == file) out.push_back(img);
  return out;
}

// Every brick when it first shows, before the physics has moved it: frame listeners
// run after timers and touches and before the step.
class BrickLog {
 public:
  explicit BrickLog(Game& g) : g_(g) {
    frames_ = g.engine->onFrame([this](const eng::FrameEvent&) {
      auto bricks = imagesOf(prototypeGroup(g_), "brick.png");
      for (size_t i = corners.size(); i < bricks.size(); ++i) {
        auto b = bricks[i]->contentBounds();
        corners.push_back({b.xMin, b.yMin});
        spins.push_back(g_.engine->physics().bodyOf(bricks[i]).angularVelocity());
      }
    });
  }
  std::vector<eng::Vec2> corners;
  std::vector<double> spins;

 private:
  Game& g_;
  eng::ListenerHandle frames_;
};

TEST(SparePrototypes, FloorStandAndCanBlockWhereEachPrototypePutsThem) {
  struct Case {
    const char* scene;
    double floorTop, standTop;
  };
  for (Case c : {Case{"main copy", 280, 220}, Case{"main copy 2", 580, 420}}) {
    SCOPED_TRACE(c.scene);
    Game g;
    g.engine->scenes().go(c.scene, eng::Transition::None);
    auto& group = prototypeGroup(g);
    auto& physics = g.engine->physics();
    auto bricks = imagesOf(group, "bricks.png");
    ASSERT_EQ(bricks.size(), 1u);
    EXPECT_DOUBLE_EQ(bricks[0]->x, 512);
    EXPECT_DOUBLE_EQ(bricks[0]->y, 300);
    struct Static {
      const char* file;
      double left, top;
    };
    for (Static s : {Static{"floor.png", 0, c.floorTop}, Static{"stand.png", 170, c.standTop}}) {
      SCOPED_TRACE(s.file);
      auto found = imagesOf(group, s.file);
      ASSERT_EQ(found.size(), 1u);
      auto b = found[0]->contentBounds();
      EXPECT_DOUBLE_EQ(b.xMin, s.left);
      EXPECT_DOUBLE_EQ(b.yMin, s.top);
      auto body = physics.bodyOf(found[0]);
      ASSERT_TRUE(body.valid());
      EXPECT_EQ(body.type(), eng::BodyType::Static);
      auto m = test_support::materialOf(body, 40);
      EXPECT_NEAR(m.friction, 0.5, 1e-6);
      EXPECT_NEAR(m.bounce, 0, 1e-6) << "the physics engine's default";
    }
    auto cans = imagesOf(group, "soda_can.png");
    ASSERT_EQ(cans.size(), 56u);
    size_t i = 0;
    for (int col = 1; col <= 7; ++col)
      for (int row = 1; row <= 8; ++row, ++i) {
        auto b = cans[i]->contentBounds();
        EXPECT_DOUBLE_EQ(b.xMin, 190 + 24 * col) << "column " << col << " row " << row;
        EXPECT_DOUBLE_EQ(b.yMin, c.standTop - 40 * row) << "column " << col << " row " << row;
        auto body = physics.bodyOf(cans[i]);
        EXPECT_EQ(body.type(), eng::BodyType::Dynamic);
        expectMaterial(body, 40, {0.2, 0.1, 0.5});
      }
  }
}

TEST(SparePrototypes, BricksOfEachPrototypeTheirPlaceMaterialAndSpin) {
  Game g;
  g.engine->scenes().go("main copy", eng::Transition::None);
  BrickLog timed(g);
  g.advance(800 + 3 * 360 + 20);
  ASSERT_EQ(timed.corners.size(), 3u);
  for (size_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_DOUBLE_EQ(timed.corners[n - 1].x, -20);
    EXPECT_DOUBLE_EQ(timed.corners[n - 1].y, 140 - 20 * static_cast<double>(n));
    EXPECT_NEAR(timed.spins[n - 1], 100, 1e-3);
  }
  auto* brick = imagesOf(prototypeGroup(g), "brick.png").at(0);
  auto body = g.engine->physics().bodyOf(brick);
  expectMaterial(body, 40, {3, 0.5, 0.05});
  EXPECT_TRUE(body.isBullet()) << "continuous collision";

  Game g2;
  g2.engine->scenes().go("main copy 2", eng::Transition::None);
  BrickLog touched(g2);
  g2.tap(500, 260);
  ASSERT_EQ(touched.corners.size(), 1u);
  EXPECT_DOUBLE_EQ(touched.corners[0].x, -512);
  EXPECT_DOUBLE_EQ(touched.corners[0].y, 260);
  EXPECT_DOUBLE_EQ(touched.spins[0], 0);
  auto body2 = g2.engine->physics().bodyOf(imagesOf(prototypeGroup(g2), "brick.png").at(0));
  expectMaterial(body2, 40, {40, 0.5, 0.05});
  EXPECT_TRUE(body2.isBullet());
  // One push of (1200, 0) in the step after the touch began, then only gravity 4.9.
  auto v = body2.linearVelocity();
  EXPECT_NEAR(v.x, 1200 / body2.mass() / 60 * 40, 1e-3);
  EXPECT_NEAR(v.y, 2 * 4.9 / 60 * 40, 1e-3);
}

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
  EXPECT_EQ(physics.gravity().x, 0);
  EXPECT_EQ(physics.gravity().y, 4.9);
  EXPECT_EQ(physics.bodyCount(), 58u);
  g.tap(500, 200);
  g.tap(500, 300);
  EXPECT_EQ(physics.bodyCount(), 60u);
  g.advance(500);
  bool thrownRight = false;
  auto& group = dynamic_cast<eng::Group&>(*g.engine->scenes().view()->child(0));
  for (auto& c : group.children())
    if (auto* img = dynamic_cast<eng::Image*>(c.get()); img && img->file == "brick.png") {
      auto body = physics.bodyOf(img);
      thrownRight = thrownRight || body.linearVelocity().x > 0;
    }
  EXPECT_TRUE(thrownRight);
}

}  // namespace
