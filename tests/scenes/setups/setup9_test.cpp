// Setup 9: the wheels and pins as built, a hit's spin and its direction, the
// bullet's end at the wheel, and wheels that stay on their pins.
#include "scenes/setups/setup9.h"

#include <gtest/gtest.h>

#include <cmath>

#include "special_fixture.h"
#include "support/body_material.h"
#include "support/pivots.h"

namespace {

using setups::Setup9State;
using special_test::SpecialWorld;
using special_test::touchFor;

struct Wheel {
  const char* file;
  double size, cx, cy;
  int fixtures;
};
const Wheel kWheels[2] = {{"steering-1.png", 280, 580, 180, 16}, {"steering-2.png", 154, 780, 420, 16}};

// Enters level9 for each test. The tests read positions from the wheel images and spin from their
// bodies, because a pinned wheel may turn but must not travel.
class Setup9Test : public special_test::SceneTest<Setup9State> {
 protected:
  void SetUp() override { enter("level9"); }
  eng::BodyRef wheelBody(int i) { return w.body(st->wheels[i]); }
};

TEST_F(Setup9Test, BuildsTwoPinnedWheelsAndNothingOfTheStand) {
  EXPECT_EQ(scene->titleLabel()->text(), "SETUP 9");
  EXPECT_EQ(scene->canCount(), 0u);
  EXPECT_TRUE(scene->stands().empty());
  const auto& e = kWheels;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(e[i].file);
    auto* img = dynamic_cast<eng::Image*>(st->wheels[i].get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file, e[i].file);
    EXPECT_DOUBLE_EQ(img->width, e[i].size);
    EXPECT_DOUBLE_EQ(img->height, e[i].size);
    EXPECT_DOUBLE_EQ(img->x, e[i].cx);
    EXPECT_DOUBLE_EQ(img->y, e[i].cy);
    EXPECT_EQ(img->name, "steering");
    EXPECT_EQ(img->type, "");
    EXPECT_EQ(img->myName, "");
    auto body = wheelBody(i);
    EXPECT_EQ(body.type(), eng::BodyType::Dynamic);
    EXPECT_EQ(body.fixtureCount(), e[i].fixtures);
    EXPECT_NEAR(body.angularDamping(), 0.3, 1e-6);

    auto* pin = dynamic_cast<eng::CircleShape*>(st->pins[i].get());
    ASSERT_NE(pin, nullptr);
    EXPECT_DOUBLE_EQ(pin->x, e[i].cx);
    EXPECT_DOUBLE_EQ(pin->y, e[i].cy);
    EXPECT_DOUBLE_EQ(pin->radius, 24);
    EXPECT_EQ(pin->fill.a, 0) << "never seen";
    auto pinBody = w.body(st->pins[i]);
    EXPECT_EQ(pinBody.type(), eng::BodyType::Static);
    EXPECT_NEAR(test_support::circleRadius(pinBody, 40), 12, 1e-4) << "half the drawn radius";
    test_support::expectMaterial(pinBody, 40, {1.3, 0.2, 0.2});
  }
  EXPECT_EQ(w.engine.physics().jointCount(), 2u);

  // Background, title, wheel 1, pin 1, wheel 2, pin 2, then the gun group.
  auto& g = scene->group();
  int title = g.indexOf(scene->titleLabel().get());
  EXPECT_EQ(g.indexOf(st->wheels[0].get()), title + 1);
  EXPECT_EQ(g.indexOf(st->pins[0].get()), title + 2);
  EXPECT_EQ(g.indexOf(st->wheels[1].get()), title + 3);
  EXPECT_EQ(g.indexOf(st->pins[1].get()), title + 4);
  EXPECT_LT(g.indexOf(st->pins[1].get()), g.indexOf(scene->gun().group().get()));
}

// Each wheel is the first body of its pivot and its pin the second, both anchored
// on the wheel's centre; after hits, each wheel still turns about that point.
TEST_F(Setup9Test, EachWheelTurnsOnAFreePivotAtItsCentre) {
  auto pivots = test_support::pivotsOf(w.engine.physics());
  ASSERT_EQ(pivots.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kWheels[i].file);
    const auto& p = pivots[i];
    EXPECT_EQ(p.first, wheelBody(i).raw());
    EXPECT_EQ(p.second, w.body(st->pins[i]).raw());
    EXPECT_TRUE(p.revolute);
    EXPECT_FALSE(p.limited) << "a wheel turns through any angle";
    EXPECT_FALSE(p.collideConnected) << "the pin inside the wheel is no obstacle";
    for (eng::Vec2 a : {p.firstAnchor, p.secondAnchor}) {
      EXPECT_NEAR(a.x, kWheels[i].cx, 1e-3);
      EXPECT_NEAR(a.y, kWheels[i].cy, 1e-3);
    }
  }
  for (double y : {90.0, 270.0, 355.0, 440.0}) {
    scene->fire(touchFor(y));
    w.engine.advance(200);
  }
  ASSERT_GT(std::abs(wheelBody(0).angularVelocity()) + std::abs(wheelBody(1).angularVelocity()), 1.0);
  for (int f = 0; f < 60; ++f) {
    w.engine.runFrame();
    pivots = test_support::pivotsOf(w.engine.physics());
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(test_support::distance(pivots[i].firstAnchor, {kWheels[i].cx, kWheels[i].cy}), 0, 1.5)
          << "the joint gives a little under a hit";
      EXPECT_NEAR(test_support::distance(pivots[i].firstAnchor, {st->wheels[i]->x, st->wheels[i]->y}), 0,
                  1e-3)
          << "the wheel's anchor is its centre";
    }
  }
}

TEST_F(Setup9Test, WheelsStayPutUntilShot) {
  // The outline is not perfectly balanced about the pin, so gravity may creep a
  // wheel round a little; it never leaves its pin.
  w.engine.advance(2000);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(st->wheels[i]->x, kWheels[i].cx, 0.01);
    EXPECT_NEAR(st->wheels[i]->y, kWheels[i].cy, 0.01);
    EXPECT_NEAR(st->wheels[i]->rotation, 0, 0.5);
  }
}

// One shot and the spin it should cause. The bullet flies to the right, so above the centre it
// drives the rim clockwise and below it the other way.
struct HitCase {
  const char* what;
  int wheel;
  double y;  // bullet centre height at the shot; it drops about 10 units by
             // wheel 1's rim and 35 by wheel 2's
  int sign;  // of the wheel's spin, clockwise positive
};

TEST_F(Setup9Test, HitVanishesAtTheWheelAndTurnsItTheWayOfThePush) {
  const HitCase cases[] = {
      {"wheel 1 above its centre", 0, 100, +1},
      {"wheel 1 below its centre", 0, 250, -1},
      {"wheel 2 above its centre", 1, 355, +1},
      {"wheel 2 below its centre", 1, 440, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpecialWorld world;
    auto& sst = world.enterFor<Setup9State>("level9");
    auto& s = world.current();
    s.fire(touchFor(c.y));
    auto bullets = special_test::bulletsIn(s.group());
    ASSERT_EQ(bullets.size(), 1u);
    auto bullet = bullets[0];
    double lastX = bullet->x;
    ASSERT_TRUE(world.runUntil(
        [&] {
          if (!bullet->removed()) lastX = bullet->x;
          return bullet->removed();
        },
        1500));
    const auto& plan = kWheels[c.wheel];
    // Gone at its first touch, on the wheel's near side.
    EXPECT_LT(lastX, plan.cx);
    EXPECT_GT(lastX, plan.cx - plan.size / 2 - 30);
    auto spin = world.body(sst.wheels[c.wheel]).angularVelocity();
    EXPECT_GT(std::abs(spin), 1.0);
    EXPECT_EQ(spin > 0 ? 1 : -1, c.sign);
    EXPECT_LT(std::abs(world.body(sst.wheels[1 - c.wheel]).angularVelocity()), 1.0)
        << "the other wheel is untouched";
  }
}

TEST_F(Setup9Test, ManyHitsOnlyTurnTheWheelsAndEachSlowsToRest) {
  for (int i = 0; i < 6; ++i) {
    scene->fire(touchFor(i % 2 ? 90 : 270));
    w.engine.advance(150);
    scene->fire(touchFor(i % 2 ? 355 : 440));
    w.engine.advance(150);
  }
  w.engine.advance(600);
  EXPECT_TRUE(special_test::bulletsIn(scene->group()).empty()) << "every bullet ended on a wheel";
  double spin0 = std::abs(wheelBody(0).angularVelocity());
  double spin1 = std::abs(wheelBody(1).angularVelocity());
  EXPECT_GT(spin0 + spin1, 1.0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(st->wheels[i]->x, kWheels[i].cx, 1.0);
    EXPECT_NEAR(st->wheels[i]->y, kWheels[i].cy, 1.0);
  }
  w.engine.advance(3000);
  EXPECT_LT(std::abs(wheelBody(0).angularVelocity()), spin0 + 1e-9);
  EXPECT_LT(std::abs(wheelBody(1).angularVelocity()), spin1 + 1e-9);
  w.engine.advance(30000);
  for (int i = 0; i < 2; ++i) {
    EXPECT_LT(std::abs(wheelBody(i).angularVelocity()), 5) << "wheel " << i + 1;
    EXPECT_NEAR(st->wheels[i]->x, kWheels[i].cx, 1.0);
    EXPECT_NEAR(st->wheels[i]->y, kWheels[i].cy, 1.0);
  }
}

TEST_F(Setup9Test, ShotAtTheCentreHeightNeverReachesPinOne) {
  scene->fire(touchFor(180));
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  double maxX = bullet->x;
  w.runUntil(
      [&] {
        if (!bullet->removed()) maxX = std::max(maxX, bullet->x);
        return bullet->removed();
      },
      1500);
  EXPECT_TRUE(bullet->removed());
  // The limit of 480 lies 40 past the rim at 440 and well short of the pin's edge at 580 - 24 =
  // 556.
  EXPECT_LT(maxX, 580 - 100) << "stopped at the rim, far from the pin";
}

TEST_F(Setup9Test, MissGoesOnToTheRightBoundaryWall) {
  scene->fire(0);
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  double lastX = bullet->x;
  ASSERT_TRUE(w.runUntil(
      [&] {
        if (!bullet->removed()) lastX = bullet->x;
        return bullet->removed();
      },
      3000));
  // The bullet leaves the 1024 wide screen and is taken by a wall beyond it, so a removal at a
  // wheel cannot pass for a miss.
  EXPECT_GT(lastX, 1024 + 50);
  EXPECT_LT(std::abs(wheelBody(0).angularVelocity()), 1.0);
}

TEST_F(Setup9Test, MenuUpFiresNothingWhileASpinningWheelSlows) {
  // The spin is set by hand, so no bullet is in play when the count is checked below.
  wheelBody(0).setAngularVelocity(360);
  w.tap(SpecialWorld::kMenuTabX, w.menuTabY(*scene));
  ASSERT_EQ(scene->menuState(), "up");
  w.engine.advance(300);
  double before = wheelBody(0).angularVelocity();
  w.tap(500, 40, 2);
  w.engine.advance(500);
  EXPECT_EQ(scene->bulletCount(), 0u);
  EXPECT_LT(wheelBody(0).angularVelocity(), before);
  // Still above zero: the wheel is slowed by damping while the menu is up, neither halted nor
  // reset.
  EXPECT_GT(wheelBody(0).angularVelocity(), 0);
}

}  // namespace
