// The gun and the fire rule: when a touch fires, where the bullet starts and how it
// flies, and the recoil frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "range_fixture.h"

namespace {

using range::Gun;
using range_test::RangeWorld;

class FireTest : public ::testing::Test {
 protected:
  RangeWorld w;
  range::RangeScene* scene = nullptr;
  void SetUp() override { scene = &w.enter("level7"); }  // few cans: the air is clear
  size_t bullets() { return scene->bulletCount(); }
};

TEST_F(FireTest, GunRestsAtTheLeftEdgeUntilTheFirstShot) {
  auto& g = *scene->gun().group();
  // gun.png 87 x 59 at (131, 31) and the 80 x 18 slide at x 138 bound a box of
  // 90.5 x 60.5 units.
  EXPECT_DOUBLE_EQ(g.x, 20 - 90.5);
  EXPECT_DOUBLE_EQ(g.y, 300 - 60.5 / 2);
  EXPECT_DOUBLE_EQ(g.rotation, 0);
  EXPECT_DOUBLE_EQ(scene->gun().slide()->x, Gun::kSlideRestX);
  EXPECT_DOUBLE_EQ(scene->gun().slide()->contentBounds().yMin, g.y);
  ASSERT_EQ(g.numChildren(), 2u);
  EXPECT_EQ(scene->gun().slide().get(), g.child(1).get()) << "the slide is drawn over the gun";
}

TEST_F(FireTest, OneTouchFiresOneBulletWhateverItDoesAfterwards) {
  w.engine.queueTouch(1, eng::TouchPhase::Began, 500, 150);
  w.engine.runFrame();
  EXPECT_EQ(bullets(), 1u);
  EXPECT_DOUBLE_EQ(scene->gun().group()->y, 150);
  for (double y : {170.0, 250.0, 400.0}) {
    w.engine.queueTouch(1, eng::TouchPhase::Moved, 500, y);
    w.engine.runFrame();
  }
  w.engine.queueTouch(1, eng::TouchPhase::Ended, 500, 400);
  w.engine.runFrame();
  w.engine.queueTouch(2, eng::TouchPhase::Began, 500, 80);
  w.engine.queueTouch(2, eng::TouchPhase::Cancelled, 500, 80);
  w.engine.runFrame();
  EXPECT_EQ(bullets(), 2u);
  EXPECT_DOUBLE_EQ(scene->gun().group()->y, 80) << "only a touch's start moves the gun";
}

TEST_F(FireTest, MenuUpFromItsOpeningSlideUntilItsClosingSlide) {
  double tabY = w.menuTabY(*scene);
  w.press(RangeWorld::kMenuTabX, tabY);
  EXPECT_EQ(bullets(), 0u) << "a touch on the MENU tab never fires";
  w.engine.queueTouch(1, eng::TouchPhase::Ended, RangeWorld::kMenuTabX, tabY);
  w.engine.runFrame();
  ASSERT_EQ(scene->menuState(), "up");
  // During the 200 ms slide and after it, nowhere fires, also off the panel.
  w.press(500, 30, 2);
  w.engine.advance(300);
  w.press(500, 60, 3);
  EXPECT_EQ(bullets(), 0u);
  EXPECT_FALSE(w.engine.audio().playCounts().count("shot.wav"));

  double openTabY = scene->menu().group()->y + 28;
  w.tap(RangeWorld::kMenuTabX, openTabY);
  ASSERT_EQ(scene->menuState(), "down");
  // The closing slide has only just started.
  EXPECT_LT(scene->menu().group()->y, scene->menu().closedY());
  w.press(600, 50, 4);  // above the panel, still high on the screen
  EXPECT_EQ(bullets(), 1u);
}

TEST_F(FireTest, StripOfTheClosedMenuBesideTheTabFires) {
  double stripY = scene->menu().closedY() + 40;
  w.press(700, stripY);
  EXPECT_EQ(bullets(), 1u);
  EXPECT_DOUBLE_EQ(scene->gun().group()->y, stripY);
  // The very top and bottom are not clamped either.
  w.press(700, 0, 2);
  EXPECT_DOUBLE_EQ(scene->gun().group()->y, 0);
}

TEST_F(FireTest, BulletStartsAheadOfTheGunAndFliesRightWithoutSpin) {
  double gx = scene->gun().group()->x;
  scene->fire(200);
  ASSERT_EQ(bullets(), 1u);
  // Not topmost after the raise: the menu and both bars lie above it.
  auto& kids = scene->group().children();
  ASSERT_GE(kids.size(), 4u);
  EXPECT_EQ(kids[kids.size() - 3].get(), scene->menu().group().get());
  EXPECT_EQ(kids[kids.size() - 2].get(), scene->leftBar().get());
  EXPECT_EQ(kids[kids.size() - 1].get(), scene->rightBar().get());
  const eng::DisplayPtr b = kids[kids.size() - 4];
  EXPECT_EQ(b->type, "bullet");
  EXPECT_EQ(b->myName, "bullet");
  eng::Bounds bb = b->contentBounds();
  EXPECT_DOUBLE_EQ(bb.xMin, gx + 180);
  EXPECT_DOUBLE_EQ(bb.yMin, 204);
  auto body = w.engine.physics().bodyOf(b.get());
  ASSERT_TRUE(body.valid());
  EXPECT_TRUE(body.isBullet());
  // density 40 over 8 x 4 units at 40 units per metre
  EXPECT_NEAR(body.mass(), 40 * (8.0 / 40) * (4.0 / 40), 1e-4);

  w.engine.runFrame();
  auto v = body.linearVelocity();
  // 1200 N for one 1/60 s step on 0.8 kg: 25 m/s.
  EXPECT_NEAR(v.x, 25 * 40, 5);
  EXPECT_NEAR(body.angularVelocity(), 0, 1e-6);
  w.engine.advance(200);
  EXPECT_GT(body.linearVelocity().y, 0) << "gravity bends it down";
  EXPECT_NEAR(body.linearVelocity().x, 25 * 40, 5);
}

TEST_F(FireTest, RecoilEasesBackFrameByFrame) {
  w.press(500, 300);  // the frame of the shot already eases once
  struct Step {
    double rotation, slide;
  };
  const Step frames[] = {
      {-7.5, 108}, {-1.875, 115.5}, {-30.0 / 64, 121.125}, {-30.0 / 256, 138 - 40 * 0.31640625}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_DOUBLE_EQ(scene->gun().rotation(), frames[i].rotation);
    EXPECT_DOUBLE_EQ(scene->gun().slide()->x, frames[i].slide);
    w.engine.runFrame();
  }
  w.engine.advance(2000);
  EXPECT_NEAR(scene->gun().rotation(), 0, 1e-9);
  EXPECT_NEAR(scene->gun().slide()->x, 138, 1e-6);
}

TEST_F(FireTest, RecoilPoseIsSetAnewOnEveryShot) {
  w.press(500, 300);
  w.engine.queueTouch(1, eng::TouchPhase::Ended, 500, 300);
  w.press(500, 310, 2);
  EXPECT_DOUBLE_EQ(scene->gun().rotation(), -7.5);
  EXPECT_DOUBLE_EQ(scene->gun().slide()->x, 108);
  // Straight from the fire handler, before any easing.
  scene->fire(320);
  EXPECT_DOUBLE_EQ(scene->gun().rotation(), -30);
  EXPECT_DOUBLE_EQ(scene->gun().slide()->x, 98);
}

}  // namespace
