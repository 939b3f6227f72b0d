// Blast bombs: the force rule, the timing of the circle, which bodies it pushes
// and how hard, and what the tear-down leaves undone.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bomb_fixture.h"

namespace {

using bomb_test::BombWorld;
using bomb_test::bulletAt;
using bomb_test::circles;
using range_test::blasts;
using setups::BlastBomb;

// The horizontal push is 92 minus the distance, pointing away from the centre, so it is strongest
// close in: 30 gives 62, and 100 gives -8, a pull back inwards. A dx of exactly 0 counts as being
// on the right and gives +92. The vertical part is dy itself, unchanged at any distance.
TEST(BlastForceRule, HorizontalPushFadesOutAt92AndTurnsInwardBeyond) {
  struct Case {
    double dx, fx;
  };
  const Case cases[] = {{0, 92},  {30, 62},  {-30, -62}, {40, 52},   {-40, -52}, {92, 0},
                        {-92, 0}, {100, -8}, {-100, 8},  {150, -58}, {-150, 58}, {0.5, 91.5}};
  for (auto c : cases) {
    SCOPED_TRACE(c.dx);
    for (double dy : {-30.0, 0.0, 30.0, 250.0}) {
      auto f = setups::blastForce(c.dx, dy);
      EXPECT_DOUBLE_EQ(f.x, c.fx);
      EXPECT_DOUBLE_EQ(f.y, dy);
    }
  }
}

// A zero-gravity range scene holding only what a test places, its bombs armed
// as blast bombs in the hook-up slot.
struct Lab {
  // Bombs are planned by their top left corner, unlike the cans, which are planned by their
  // centre.
  struct BombAt {
    double left, top;
    eng::BodyType type;
  };
  // The plans must be filled before the scene is entered, since the slots read them during the
  // build. The order carries through: entry i here becomes bombs[i] and armed[i].
  std::vector<BombAt> bombPlan;
  std::vector<eng::Vec2> canPlan;  // can centres
  bool withStand = false;

  std::vector<eng::DisplayPtr> bombs, cans;
  std::shared_ptr<setups::BlastBombList> armed = std::make_shared<setups::BlastBombList>();
  eng::SoundPtr sound;

  range::RangeSlots slots() {
    range::RangeSlots s;
    s.gravity = {0, 0};
    s.extraSounds = [this](range::RangeScene& sc) { sound = sc.loadSound(setups::kExplosionSound); };
    s.targets = [this](range::RangeScene& sc) {
      if (withStand) sc.addStand(eng::newImage(sc.engine(), nullptr, "stand-1.png", 380, 340));
      for (auto c : canPlan) cans.push_back(range::makeCan(sc.engine(), sc.group(), c.x - 12, c.y - 20));
      int n = 0;
      for (auto b : bombPlan)
        bombs.push_back(setups::makeBomb(sc, b.left, b.top, b.type, n++ == 0 ? "bomb" : "bomb2"));
    };
    s.collisionHookUp = [this](range::RangeScene& sc) {
      for (auto& st : sc.stands()) sc.attachStandHandler(st.get());
      for (size_t i = 0; i < bombs.size(); ++i) {
        auto boom = std::make_shared<setups::ExplosionFactory>(sc, "explosion" + std::to_string(i + 1));
        armed->push_back(BlastBomb::arm(sc, bombs[i], boom, sound));
      }
    };
    return s;
  }
};

// Bomb 1 of the lab is centred at (500, 300).
constexpr double kCx = 500, kCy = 300;
// A bomb is 44 wide and 80 high, so bomb 1 spans y 260 to 340 and its foot rests exactly on the
// top edge of the lab's stand.
constexpr double kBombLeft = kCx - 22, kBombTop = kCy - 40;

// Velocity (units/s) that a one-off force gives a body in one step.
eng::Vec2 expectedKick(const eng::BodyRef& body, eng::Vec2 force) {
  // Force times step time over mass gives the change of speed in metres per second, and the
  // physics scale turns that into content units. It holds for a body that starts at rest and is
  // pushed for a single step.
  double k = eng::Engine::kFrameMs / 1000 / body.mass() * range::RangeScene::kPhysicsScale;
  return {force.x * k, force.y * k};
}

class BlastLab : public ::testing::Test {
 protected:
  // Builds the scene from the lab's plans as they stand now, so a test fills them in first.
  range::RangeScene& enter() { return w.enterWith(lab.slots()); }
  eng::BodyRef body(const eng::DisplayPtr& o) { return w.engine.physics().bodyOf(o.get()); }
  // Sets bomb 1 off with a bullet on its left edge; returns after the hit's step.
  eng::DisplayPtr hit(range::RangeScene& s, double y = kCy) {
    auto b = bulletAt(s, kBombLeft, y);
    w.engine.runFrame();
    return b;
  }
  BombWorld w;
  Lab lab;
};

TEST_F(BlastLab, HitShowsAndSoundsAtOnceThenTheCircleTakesTheBombsPlaceFor90ms) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  auto& bomb = lab.bombs[0];
  auto bullet = hit(s);
  EXPECT_TRUE(bullet->removed());
  EXPECT_TRUE((*lab.armed)[0]->goneOff());
  ASSERT_EQ(blasts(s.group()).size(), 1u);
  auto blast = blasts(s.group())[0];
  EXPECT_EQ(blast->id, "explosion1");
  EXPECT_DOUBLE_EQ(blast->x, kCx);
  EXPECT_DOUBLE_EQ(blast->y, kCy);
  EXPECT_DOUBLE_EQ(blast->xScale, 1.44);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_TRUE(w.playedOnce());
  // The bomb stays, solid, until the 10 ms timer.
  EXPECT_FALSE(bomb->removed());
  EXPECT_TRUE(body(bomb).valid());
  EXPECT_TRUE(circles(s.group()).empty());
  double hitAt = w.engine.now();

  w.engine.runFrame();
  EXPECT_TRUE(bomb->removed());
  auto cs = circles(s.group());
  ASSERT_EQ(cs.size(), 1u);
  auto& c = cs[0];
  EXPECT_EQ((*lab.armed)[0]->circle(), c);
  EXPECT_DOUBLE_EQ(c->x, kCx);
  EXPECT_DOUBLE_EQ(c->y, kCy);
  EXPECT_DOUBLE_EQ(c->radius, 180);
  EXPECT_EQ(c->fill.a, 0);
  EXPECT_EQ(c->myName, "circle");
  EXPECT_EQ(c->type, "");
  EXPECT_EQ(c->name, "");
  EXPECT_EQ(s.group().children().back(), c);
  auto cb = body(c);
  ASSERT_TRUE(cb.valid());
  EXPECT_EQ(cb.type(), eng::BodyType::Static);
  EXPECT_TRUE(cb.isSensor());
  ASSERT_EQ(cb.fixtureCount(), 1);
  EXPECT_NEAR(cb.raw()->GetFixtureList()->GetShape()->m_radius * range::RangeScene::kPhysicsScale, 90, 1e-4);

  ASSERT_TRUE(w.runUntil([&] { return c->removed(); }, 200));
  EXPECT_NEAR(w.engine.now() - hitAt, 100, eng::Engine::kFrameMs);
  EXPECT_EQ((*lab.armed)[0]->circle(), nullptr);
  EXPECT_EQ((*lab.armed)[0]->circlesMade(), 1);
  EXPECT_EQ(s.pendingTimers(), 1u);  // just the explosion's hide
}

// The force acts at the circle's centre rather than the can's. At offset (70, 0) the push of (22,
// 0) runs straight through the can and only moves it; at (40, -30) the push of (52, -30) passes to
// one side of its middle and turns it as well.
TEST(BlastPush, EachCanGetsTheRulesForceAtTheCirclesCentreOnce) {
  struct Case {
    eng::Vec2 offset;  // can centre from the circle's
    eng::Vec2 force;
    bool spins;  // off the circle's horizontal, the push also turns it
  };
  const Case cases[] = {
      {{40, -30}, {52, -30}, true}, {{-40, 30}, {-52, 30}, true}, {{70, 0}, {22, 0}, false},
      {{-70, 0}, {-22, 0}, false},  {{200, 0}, {0, 0}, false},  // beyond the sensor's reach
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.y);
    BombWorld w;
    Lab lab;
    lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
    lab.canPlan = {{kCx + c.offset.x, kCy + c.offset.y}};
    auto& s = w.enterWith(lab.slots());
    bulletAt(s, kBombLeft, kCy);
    w.engine.runFrame();  // the hit
    w.engine.runFrame();  // circle made; its contacts begin in this step
    w.engine.runFrame();  // the push acts
    auto body = w.engine.physics().bodyOf(lab.cans[0].get());
    auto v = body.linearVelocity();
    auto kick = expectedKick(body, c.force);
    // The tolerance is one percent of the kick, plus a sliver so that a kick of zero can still be
    // compared.
    EXPECT_NEAR(v.x, kick.x, std::abs(kick.x) * 0.01 + 1e-6);
    EXPECT_NEAR(v.y, kick.y, std::abs(kick.y) * 0.01 + 1e-6);
    EXPECT_EQ(std::abs(body.angularVelocity()) > 1, c.spins) << body.angularVelocity();
    // Inside for the circle's whole life, yet pushed only once.
    while ((*lab.armed)[0]->circle()) w.engine.runFrame();
    // With no gravity in the lab, an unchanged velocity means that no second push came while the
    // circle lasted.
    EXPECT_NEAR(body.linearVelocity().x, v.x, 1e-3);
    EXPECT_NEAR(body.linearVelocity().y, v.y, 1e-3);
  }
}

// The can is 40 to the right of both bombs and 60 from each in height, about 72 away, well within
// the 90 reach of both sensors. The vertical parts cancel and the horizontal ones add up.
TEST_F(BlastLab, CanInsideTwoLiveCirclesIsPushedByEach) {
  // Bomb 2 straight below bomb 1; the can sits between them, right of both.
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static},
                  {kBombLeft, kBombTop + 120, eng::BodyType::Static}};
  lab.canPlan = {{kCx + 40, kCy + 60}};
  auto& s = enter();
  bulletAt(s, kBombLeft, kCy);
  bulletAt(s, kBombLeft, kCy + 120);
  w.engine.runFrame();
  ASSERT_TRUE((*lab.armed)[0]->goneOff() && (*lab.armed)[1]->goneOff());
  w.engine.runFrame();
  EXPECT_EQ(circles(s.group()).size(), 2u);
  w.engine.runFrame();
  auto b = body(lab.cans[0]);
  // (52, 60) from bomb 1 plus (52, -60) from bomb 2.
  auto kick = expectedKick(b, {104, 0});
  EXPECT_NEAR(b.linearVelocity().x, kick.x, kick.x * 0.01);
  // The expected value is 0, so the margin is borrowed from the horizontal kick.
  EXPECT_NEAR(b.linearVelocity().y, 0, kick.x * 0.01);
  std::vector<std::string> ids;
  for (auto& bl : blasts(s.group())) ids.push_back(bl->id);
  // Sorted because both bombs go off in the same step and the test does not depend on which comes
  // first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"explosion1", "explosion2"}));
}

// Bomb 2 is 60 away, inside the circle's reach, and the stand is right below. Box2D makes no
// contacts between two static bodies, so the static sensor neither moves them nor sets the second
// bomb off.
TEST_F(BlastLab, StaticNeighboursAreNeverPushed) {
  lab.withStand = true;  // stand-1 top edge at 340, under bomb 1
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static},
                  {kBombLeft + 60, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  auto stand = s.stands()[0];
  eng::Vec2 standAt{stand->x, stand->y}, bomb2At{lab.bombs[1]->x, lab.bombs[1]->y};
  hit(s);
  w.engine.advance(200);
  EXPECT_EQ(stand->x, standAt.x);
  EXPECT_EQ(stand->y, standAt.y);
  EXPECT_EQ(lab.bombs[1]->x, bomb2At.x);
  EXPECT_EQ(lab.bombs[1]->y, bomb2At.y);
  EXPECT_FALSE((*lab.armed)[1]->goneOff());  // no chain reaction
  EXPECT_EQ(w.plays("explosion.wav"), 1);
}

// At 60 to the right the rule gives a push of 32 outwards. A circle's touch may move an armed bomb
// but must not trigger it; only a bullet does that.
TEST_F(BlastLab, DynamicBombInAnotherCircleIsPushedStaysArmedAndGoesOffWhenShot) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static},
                  {kBombLeft + 60, kBombTop, eng::BodyType::Dynamic}};
  auto& s = enter();
  auto& bomb2 = lab.bombs[1];
  hit(s);
  w.engine.advance(3 * eng::Engine::kFrameMs);
  EXPECT_GT(body(bomb2).linearVelocity().x, 0);
  EXPECT_FALSE((*lab.armed)[1]->goneOff());
  EXPECT_EQ(blasts(s.group()).size(), 1u);
  w.engine.advance(200);
  // The bomb has drifted since the push, so the bullet is aimed at its present position rather
  // than at the planned one.
  bulletAt(s, bomb2->x, bomb2->y);
  w.engine.runFrame();
  EXPECT_TRUE((*lab.armed)[1]->goneOff());
  ASSERT_EQ(blasts(s.group()).size(), 2u);
  EXPECT_EQ(blasts(s.group())[1]->id, "explosion2");
  EXPECT_EQ(w.plays("explosion.wav"), 2);
}

TEST_F(BlastLab, MovedBombsCircleIsMadeWhereTheBombIsWhenItsTimerFires) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Dynamic}};
  auto& s = enter();
  auto& bomb = lab.bombs[0];
  hit(s);
  ASSERT_TRUE((*lab.armed)[0]->goneOff());
  auto blast = blasts(s.group())[0];
  // Still solid and in play until the timer: something has carried it on.
  EXPECT_FALSE(bomb->removed());
  EXPECT_DOUBLE_EQ(blast->x, bomb->x);
  EXPECT_DOUBLE_EQ(blast->y, bomb->y);
  eng::Vec2 hitAt{bomb->x, bomb->y};
  bomb->x += 30;
  bomb->y += 25;
  // Timers fire before the physics step of a frame, so the circle takes exactly the position just
  // written, with no further drift added.
  w.engine.runFrame();
  auto c = (*lab.armed)[0]->circle();
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->x, hitAt.x + 30);
  EXPECT_DOUBLE_EQ(c->y, hitAt.y + 25);
  EXPECT_DOUBLE_EQ(blast->x, hitAt.x);  // the explosion stays where the hit was
  EXPECT_DOUBLE_EQ(blast->y, hitAt.y);
}

// Both bullets touch the bomb's left edge in the same step. The first contact handled uses up its
// bullet and marks the bomb as gone off; the other bullet finds a spent bomb and is left alone.
TEST_F(BlastLab, TwoBulletsInOneStepGiveOneExplosionSoundAndCircle) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  auto first = bulletAt(s, kBombLeft, kCy - 30);
  auto second = bulletAt(s, kBombLeft, kCy + 30);
  w.engine.runFrame();
  EXPECT_NE(first->removed(), second->removed());
  w.engine.advance(150);
  EXPECT_EQ(blasts(s.group()).size(), 1u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_EQ((*lab.armed)[0]->circlesMade(), 1);
}

// The bullet sits on the line shared by the bomb's foot and the stand's top, so it touches both in
// one step. Whichever contact is handled first, the bomb must still go off, and just once.
TEST_F(BlastLab, BulletOnBlastBombAndItsStandTogetherStillSetsItOff) {
  lab.withStand = true;  // stand top at 340, bomb 1's foot
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  auto bullet = bulletAt(s, kCx, 340);
  w.engine.runFrame();
  EXPECT_TRUE(bullet->removed());
  EXPECT_TRUE((*lab.armed)[0]->goneOff());
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  w.engine.runFrame();
  EXPECT_EQ((*lab.armed)[0]->circlesMade(), 1);
}

// The tear-down comes after the hit but before the 10 ms timer. Cancelling the timers also cancels
// the bomb's removal, so the bomb stays in the group although it has gone off.
TEST_F(BlastLab, TornDownBeforeTheCircleNothingIsMadeOrRemovedAfterwards) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  hit(s);
  EXPECT_EQ(s.pendingTimers(), 3u);  // circle, circle removal, explosion hide
  s.clean();
  EXPECT_EQ(s.pendingTimers(), 0u);
  w.engine.advance(300);
  EXPECT_EQ((*lab.armed)[0]->circlesMade(), 0);
  EXPECT_FALSE(lab.bombs[0]->removed());
  EXPECT_TRUE(circles(s.group()).empty());
}

// Here the circle already exists and only its removal is still pending. Cleaning cancels that
// timer, so the circle remains a child of the group well past its usual 90 ms.
TEST_F(BlastLab, TornDownWhileTheCircleLivesItStaysForTheGroupToTake) {
  lab.bombPlan = {{kBombLeft, kBombTop, eng::BodyType::Static}};
  auto& s = enter();
  hit(s);
  w.engine.runFrame();
  auto c = (*lab.armed)[0]->circle();
  ASSERT_NE(c, nullptr);
  s.clean();
  w.engine.advance(300);
  EXPECT_FALSE(c->removed());
  EXPECT_EQ(c->parent(), &s.group());
}

}  // namespace
