// The explosion factory: what one call draws, how blasts stack and hide, and how
// they sit against the menu, the bars and later bullets.
#include <gtest/gtest.h>

#include "bomb_fixture.h"

namespace {

using bomb_test::BombWorld;
using range_test::blasts;
using setups::ExplosionFactory;

// A bare engine and group: the factory needs nothing of a range scene.
class ExplosionBench : public ::testing::Test {
 protected:
  ExplosionBench() : engine(range_test::options()), group(eng::newGroup(&engine.stage())) {
    eng::newRect(group.get(), 0, 0, 10, 10);  // something to draw above
  }
  ExplosionFactory factory(const std::string& id) {
    return ExplosionFactory(engine, group, id, [this](eng::TimerHandle t) { hides.push_back(std::move(t)); });
  }
  eng::Engine engine;
  eng::GroupPtr group;
  std::vector<eng::TimerHandle> hides;
};

TEST_F(ExplosionBench, OneCallDrawsAFreshTopmostBlastAtFrameOne) {
  auto f = factory("explosion2");
  // The rectangle from the constructor is already in the group, so being the last child below
  // means that the blast was really put on top.
  auto b = f.newExplosion(300, 200, 144);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->id, "explosion2");
  EXPECT_EQ(b->frame(), 1);
  EXPECT_EQ(b->file, "explode1.png");
  EXPECT_TRUE(b->visible);
  EXPECT_EQ(group->children().back(), b);
  EXPECT_EQ(b->frameCount(), 9u);
  EXPECT_TRUE(b->playing());
  // One call hands over exactly one timer handle, the one that will hide this blast.
  EXPECT_EQ(hides.size(), 1u);
  // No physics body, no sound.
  EXPECT_EQ(b->attachment(), nullptr);
  EXPECT_TRUE(engine.audio().playCounts().empty());
}

TEST_F(ExplosionBench, SizeScalesTheFramesAboutTheGivenCentre) {
  struct Case {
    double size, scale;
  };
  for (Case c : {Case{100, 1.0}, Case{148, 1.48}, Case{144, 1.44}, Case{50, 0.5}}) {
    SCOPED_TRACE(c.size);
    auto b = factory("explosion1").newExplosion(400, 250, c.size);
    EXPECT_DOUBLE_EQ(b->xScale, c.scale);
    EXPECT_DOUBLE_EQ(b->yScale, c.scale);
    auto box = b->contentBounds();
    EXPECT_NEAR(box.width(), c.size, 1e-9);
    EXPECT_NEAR(box.height(), c.size, 1e-9);
    EXPECT_NEAR((box.xMin + box.xMax) / 2, 400, 1e-9);
    EXPECT_NEAR((box.yMin + box.yMax) / 2, 250, 1e-9);
  }
}

TEST_F(ExplosionBench, FramesPlayOnceThenTheBlastHidesAt300msAndStays) {
  auto b = factory("explosion1").newExplosion(100, 100, 100);
  int last = 1;
  bool ordered = true;
  // The loop stops before the frame that would reach 300 ms, so each visibility check falls
  // strictly inside the blast's life. The 1e-6 absorbs rounding in the summed frame times. The
  // clock is compared with 300 directly, so the blast has to be made before any frame has run.
  while (engine.now() + eng::Engine::kFrameMs < 300 - 1e-6) {
    engine.runFrame();
    ordered = ordered && b->frame() >= last;
    last = b->frame();
    EXPECT_TRUE(b->visible) << engine.now();
  }
  EXPECT_TRUE(ordered);
  EXPECT_GE(last, 8);
  // The loop ended about one frame short of 300 ms, and this short advance carries the clock over
  // it.
  engine.advance(20);
  EXPECT_FALSE(b->visible);
  engine.advance(1000);
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(b->frame(), 9);  // not repeated
  EXPECT_FALSE(b->removed());
  EXPECT_EQ(b->parent(), group.get());
}

TEST_F(ExplosionBench, OverlappingBlastsShowTogetherLaterOnTopEachHidingOnItsOwn) {
  auto f1 = factory("explosion1");
  auto f2 = factory("explosion2");
  auto first = f1.newExplosion(100, 100, 144);
  // The first blast is 150 ms old when the other two start. At 310 ms only the first has passed
  // its 300 ms, the others being 160 ms old, and at 460 ms they have passed theirs too.
  engine.advance(150);
  auto second = f1.newExplosion(100, 100, 144);
  auto third = f2.newExplosion(200, 100, 144);
  EXPECT_TRUE(first->visible);
  EXPECT_LT(group->indexOf(first.get()), group->indexOf(second.get()));
  EXPECT_LT(group->indexOf(second.get()), group->indexOf(third.get()));
  EXPECT_NE(first, second);
  engine.advance(160);  // 310 after the first
  EXPECT_FALSE(first->visible);
  EXPECT_TRUE(second->visible);
  EXPECT_TRUE(third->visible);
  engine.advance(150);
  EXPECT_FALSE(second->visible);
  EXPECT_FALSE(third->visible);
}

TEST_F(ExplosionBench, ABlastAfterAHiddenOneShowsAndLeavesTheOldOneHidden) {
  auto f = factory("explosion1");
  auto old = f.newExplosion(100, 100, 100);
  engine.advance(400);
  ASSERT_FALSE(old->visible);
  auto fresh = f.newExplosion(100, 100, 100);
  EXPECT_TRUE(fresh->visible);
  EXPECT_FALSE(old->visible);
  // A hidden blast is not taken out of the group, so the old one is still counted beside the fresh
  // one.
  EXPECT_EQ(blasts(*group).size(), 2u);
}

TEST_F(ExplosionBench, CancelledHideLeavesTheBlastAloneAndAGoneGroupIsNoFault) {
  auto f = factory("explosion1");
  auto b = f.newExplosion(100, 100, 100);
  // Dropping the handle is what cancels the timer. Whoever receives the handles must therefore
  // keep them for as long as the blasts are meant to hide.
  hides.clear();  // the owner's tear-down
  engine.advance(500);
  EXPECT_TRUE(b->visible);
  // The group is taken off the stage and the fixture's own reference is dropped. The factory then
  // answers null instead of drawing, so callers have to allow for a null blast.
  group->removeSelf();
  group.reset();
  EXPECT_EQ(f.newExplosion(1, 1, 100), nullptr);
  engine.advance(100);
}

TEST(ExplosionInScene, BlastDrawsOverMenuAndBarsUntilTheNextShotRaisesThem) {
  BombWorld w;
  auto& s = w.enter("level11");
  auto& g = s.group();
  setups::ExplosionFactory f(s, "explosion1");
  // Over the closed menu's strip at the bottom edge and the left bar.
  auto b = f.newExplosion(20, 560, 148);
  // Children later in the group are drawn over earlier ones, so a greater index means nearer the
  // viewer.
  auto at = [&](const eng::DisplayObject* o) { return g.indexOf(o); };
  EXPECT_GT(at(b.get()), at(s.menu().group().get()));
  EXPECT_GT(at(b.get()), at(s.leftBar().get()));
  EXPECT_GT(at(b.get()), at(s.rightBar().get()));
  // A factory built from a scene leaves its hide timer with that scene, where it counts as
  // pending.
  EXPECT_EQ(s.pendingTimers(), 1u);

  // Firing lifts the menu and both bars back over the blast and then adds the bullet, which also
  // ends up above it.
  w.press(500, 300);  // a shot
  EXPECT_LT(at(b.get()), at(s.menu().group().get()));
  EXPECT_LT(at(b.get()), at(s.leftBar().get()));
  EXPECT_LT(at(b.get()), at(s.rightBar().get()));
  ASSERT_EQ(s.bulletCount(), 1u);
  for (auto& c : g.children())
    if (range::isBullet(*c)) {
      EXPECT_GT(at(c.get()), at(b.get()));
    }
}

TEST(ExplosionInScene, MenuToggleAlsoRaisesTheMenuAboveABlast) {
  BombWorld w;
  auto& s = w.enter("level10");
  setups::ExplosionFactory f(s, "explosion3");
  auto b = f.newExplosion(500, 500, 100);
  w.tap(range_test::RangeWorld::kMenuTabX, w.menuTabY(s));
  EXPECT_EQ(s.menuState(), "up");
  EXPECT_LT(s.group().indexOf(b.get()), s.group().indexOf(s.menu().group().get()));
}

TEST(ExplosionInScene, LeavingWithinTheHideCancelsItAndNothingFails) {
  BombWorld w;
  auto& s = w.enter("level10");
  setups::ExplosionFactory f(s, "explosion1");
  auto b = f.newExplosion(500, 300, 144);
  // Holding the group here keeps it alive through the scene's clean, so the blast can still be
  // examined afterwards.
  auto group = s.groupPtr();
  // The change goes through the loading scene, and the next level is only current once the clock
  // has run on, as the title check at the end shows.
  ASSERT_TRUE(w.engine.scenes().go("loadlevel11"));
  w.engine.advance(100);
  s.clean();  // what the scene manager does 450 ms after the change, brought forward
  EXPECT_EQ(s.pendingTimers(), 0u);
  w.engine.advance(2000);
  EXPECT_TRUE(b->visible);  // the hide never came; the group went with the scene
  EXPECT_EQ(w.current().dump()["title"], "SETUP 11");
}

}  // namespace
