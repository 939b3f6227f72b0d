// Stands, cans, bullets and boundary walls: materials, where bodies end, and that
// each handler acts once per body.
#include <gtest/gtest.h>

#include "range_fixture.h"
#include "scenes/setups/can_setups.h"
#include "support/body_material.h"

namespace {

using range_test::RangeWorld;

// A range scene whose target block is whatever the test puts there.
range::RangeScene& enterCustom(RangeWorld& w, range::SceneStep targets, range::RangeSlots slots = {}) {
  if (targets) slots.targets = std::move(targets);
  w.engine.scenes().add("custom", [&w, slots] {
    range::RangeContext ctx;
    ctx.engine = &w.engine;
    ctx.title = "TEST";
    return std::make_unique<range::RangeScene>(ctx, slots);
  });
  return w.enter("custom");
}

// A short stand right in front of the gun at the given top.
range::SceneStep standAt(double left, double top) {
  return [left, top](range::RangeScene& s) {
    s.addStand(eng::newImage(s.engine(), nullptr, "stand-3.png", left, top));
  };
}

TEST(RangeBodies, MaterialsOfStandCanBulletAndWalls) {
  RangeWorld w;
  auto& scene = w.enter("level2");
  auto& ph = w.engine.physics();
  auto expect = [&](const eng::DisplayObject* o, test_support::Material m) {
    test_support::expectMaterial(ph.bodyOf(o), 40, m);
  };
  EXPECT_NEAR(test_support::materialOf(ph.bodyOf(scene.stands()[0].get()), 40).friction, 0.5, 1e-6);
  EXPECT_EQ(ph.bodyOf(scene.stands()[0].get()).type(), eng::BodyType::Static);
  for (auto& c : scene.group().children()) {
    if (!range::isCan(*c)) continue;
    expect(c.get(), {0.2, 0.1, 0.5});
    EXPECT_TRUE(c->type.empty() && c->myName.empty()) << "cans carry no tags";
  }
  for (auto* wall : {&scene.walls().floor, &scene.walls().right, &scene.walls().left}) {
    EXPECT_EQ(ph.bodyOf(wall->get()).type(), eng::BodyType::Static);
    expect(wall->get(), {1.0, 0.3, 0.2});
  }
  scene.fire(50);
  auto& kids = scene.group().children();
  auto* bullet = kids[kids.size() - 4].get();
  auto m = test_support::materialOf(ph.bodyOf(bullet), 40);
  EXPECT_NEAR(m.density, 40, 1e-3);
  EXPECT_NEAR(m.friction, 0.5, 1e-6);
  EXPECT_NEAR(m.bounce, 0.05, 1e-6);
}

TEST(RangeBodies, BulletVanishesWhereItTouchesAStand) {
  RangeWorld w;
  auto& scene = enterCustom(w, standAt(250, 280));
  // The bullet's top lies 4 units below the touch, so it flies at 284 to 288, under the stand's
  // top edge at 280, and meets its left face. From its front at about x 117 to the stand at 250 it
  // needs some 0.13 s at 1000 units per second, well within the 300 ms below.
  w.press(10, 280);
  ASSERT_EQ(scene.bulletCount(), 1u);
  auto& kids = scene.group().children();
  // A copied handle, not a reference into the children, so that the bullet can still be asked
  // about after the scene drops it.
  eng::DisplayPtr bullet = kids[kids.size() - 4];
  w.engine.advance(300);
  EXPECT_TRUE(bullet->removed());
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_FALSE(w.engine.physics().bodyOf(bullet.get()).valid());
  // It stopped at the stand's face, long before the right wall.
  EXPECT_LT(bullet->x, 260);
  EXPECT_FALSE(scene.stands()[0]->removed());
}

TEST(RangeBodies, BulletTouchingStandAndCanTogetherGoesAndTheCanStays) {
  RangeWorld w;
  eng::DisplayPtr can, bullet;
  auto& scene = enterCustom(w, [&](range::RangeScene& s) {
    s.addStand(eng::newImage(s.engine(), nullptr, "stand-3.png", 300, 300));
    can = range::makeCan(s.engine(), s.group(), 300, 260);
    // Lodged across the can's foot and the stand's top edge from the first step.
    bullet = range::makeBullet(s.engine(), s.group(), 310, 298);
  });
  w.engine.runFrame();
  EXPECT_TRUE(bullet->removed());
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_FALSE(can->removed());
  EXPECT_TRUE(w.engine.physics().bodyOf(can.get()).valid());
  EXPECT_FALSE(scene.stands()[0]->removed());
}

TEST(RangeBodies, EveryStandOfSetup8SwallowsBullets) {
  RangeWorld w;
  // Setup 8's stands by their top-left corners: A, B, then C.
  const eng::Vec2 stands[] = {{455, 480}, {790, 320}, {659, 420}};
  std::vector<eng::DisplayPtr> lodged;
  range::RangeSlots slots = setups::canSetupSlots(*setups::findCanSetup(8));
  auto cans = slots.targets;
  slots.targets = [&](range::RangeScene& s) {
    cans(s);
    // One bullet across the left end of each stand's top edge, clear of its cans.
    for (auto st : stands) lodged.push_back(range::makeBullet(s.engine(), s.group(), st.x + 2, st.y - 2));
  };
  auto& scene = enterCustom(w, {}, slots);
  EXPECT_EQ(scene.bulletCount(), 3u);
  w.engine.runFrame();
  for (size_t i = 0; i < lodged.size(); ++i) EXPECT_TRUE(lodged[i]->removed()) << "stand " << i;
  EXPECT_EQ(scene.canCount(), 17u);
}

TEST(RangeBodies, WallsRemoveWhatLeavesTheScreenOnce) {
  RangeWorld w;
  eng::DisplayPtr faller;
  int wallEvents = 0;
  range::RangeSlots slots;
  slots.wallRule = [&wallEvents](const eng::CollisionEvent& ev) {
    if (ev.phase == eng::CollisionPhase::Began) ++wallEvents;
    range::wallRemovesAnything(ev);
  };
  auto& scene = enterCustom(
      w,
      [&faller](range::RangeScene& s) {
        // In the corner where the floor meets the right wall.
        faller = range::makeCan(s.engine(), s.group(), 1080, 560);
      },
      slots);
  w.press(10, 100);  // misses everything: the right wall ends it
  w.engine.advance(3000);
  EXPECT_TRUE(faller->removed());
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_EQ(scene.canCount(), 0u);
  EXPECT_EQ(wallEvents, 2) << "one began contact per body, however many walls it touched";
}

TEST(RangeBodies, BulletsOnlyWallRuleLetsOtherBodiesLie) {
  RangeWorld w;
  eng::DisplayPtr can;
  range::RangeSlots slots;
  slots.wallRule = range::standCollision;
  auto& scene = enterCustom(
      w, [&can](range::RangeScene& s) { can = range::makeCan(s.engine(), s.group(), 500, 600); }, slots);
  w.press(10, 100);
  w.engine.advance(3000);
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_FALSE(can->removed());
  EXPECT_GT(can->y, 650) << "it lies on the floor out of view";
}

TEST(RangeBodies, NothingIsStoppedAboveTheScreen) {
  RangeWorld w;
  eng::DisplayPtr can;
  auto& scene = enterCustom(w, [&can](range::RangeScene& s) {
    can = range::makeCan(s.engine(), s.group(), 500, -300);
    s.engine().physics().bodyOf(can.get()).setLinearVelocity(0, -200);
  });
  w.engine.advance(500);
  EXPECT_FALSE(can->removed());
  EXPECT_LT(can->y, -300);
  EXPECT_EQ(scene.canCount(), 1u);
}

// A window size in pixels and the content origin expected for it, which is zero or negative by the
// width of one bar in content units.
struct Letterbox {
  int w, h;
  double sx, sy;
};

TEST(RangeBodies, WallsFollowTheLetterbox) {
  // The content is 1024 by 600, scaled to fit and centred. At 2048 by 1536 the scale is 2, the
  // height shows 768 units, and half of the spare 168 gives -84.
  for (auto lb : {Letterbox{1024, 600, 0, 0}, Letterbox{1024, 700, 0, -50}, Letterbox{1200, 600, -88, 0},
                  Letterbox{2048, 1536, -0, -84}}) {
    SCOPED_TRACE(std::to_string(lb.w) + "x" + std::to_string(lb.h));
    RangeWorld w(range_test::options(lb.w, lb.h));
    // The wall positions below are worked out from these origins, so a mismatch ends the test
    // here.
    ASSERT_NEAR(w.engine.content().screenOriginX, lb.sx, 1e-9);
    ASSERT_NEAR(w.engine.content().screenOriginY, lb.sy, 1e-9);
    auto& scene = w.enter("level1");
    const auto& walls = scene.walls();
    eng::Bounds f = walls.floor->contentBounds(), r = walls.right->contentBounds(),
                l = walls.left->contentBounds();
    EXPECT_DOUBLE_EQ(f.yMin, 600 - lb.sy + 75) << "75 below the physical bottom edge";
    EXPECT_DOUBLE_EQ(f.xMin, 512 - 2048);
    EXPECT_DOUBLE_EQ(f.xMax, 512 + 2048);
    // At 1200 by 600 the right wall starts at 1024 + 88 + 75 = 1187 and the left one ends at -163.
    EXPECT_DOUBLE_EQ(r.xMin, 1024 - lb.sx + 75);
    EXPECT_DOUBLE_EQ(l.xMax, lb.sx - 75);
    for (auto* side : {&r, &l}) {
      EXPECT_DOUBLE_EQ(side->yMin, -1680);
      EXPECT_DOUBLE_EQ(side->yMax, 720);
    }
  }
}

TEST(RangeBodies, FloorDepthSlotLaysTheFloorDeeper) {
  RangeWorld w;
  range::RangeSlots slots;
  slots.floorDepth = 400;
  auto& scene = enterCustom(w, {}, slots);
  // 600 + 400: the slot replaces the usual depth of 75 and is not added to it.
  EXPECT_DOUBLE_EQ(scene.walls().floor->y, 1000);
}

}  // namespace
