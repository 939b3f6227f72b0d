// Bomb Toss: the thrown-bomb rule (blast, sound, removals, once per bomb), a bomb
// shot in flight, and a bomb that nobody hits.
#include "scenes/toss/bomb_toss.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

class ThrownBombHandler : public toss_test::HandlerFixture {
 protected:
  std::shared_ptr<toss::BombTossState> state = std::make_shared<toss::BombTossState>();

  void SetUp() override {
    scene = &w.enter("level1-bomb-toss");
    state->explosion = std::make_shared<setups::ExplosionFactory>(*scene, "explosion1");
    state->explosionSound = w.engine.audio().load("explosion.wav");
    handler = toss::thrownBombHandler(*scene, *state);
  }
  eng::DisplayPtr bomb(double left, double top) { return place(setups::kBombImage, left, top); }
};

TEST_F(ThrownBombHandler, ABulletSetsOffTheBombWhereItIsNow) {
  auto b = bomb(300, 200);
  b->rotation = 37;  // the blast's size ignores the spin
  b->x += 15;        // wherever the flight has taken it
  auto shot = bullet();
  hit(b, shot);
  auto found = range_test::blasts(scene->group());
  ASSERT_EQ(found.size(), 1u);
  const auto& blast = found[0];
  EXPECT_EQ(blast->id, "explosion1");
  EXPECT_DOUBLE_EQ(blast->x, 337);
  EXPECT_DOUBLE_EQ(blast->y, 240);
  eng::Bounds bb = blast->contentBounds();
  EXPECT_NEAR(bb.width(), 44 + 100, 1e-9);
  EXPECT_NEAR(bb.height(), 44 + 100, 1e-9);
  EXPECT_EQ(scene->group().children().back(), blast) << "over the menu and the bars for now";
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_TRUE(w.playedOnce());
  EXPECT_TRUE(b->removed());
  EXPECT_TRUE(shot->removed());

  // The next shot puts the menu and the bars back on top; the blast hides at 300 ms
  // and stays in the group.
  scene->fire(300);
  auto& kids = scene->group().children();
  EXPECT_EQ(kids.back(), scene->rightBar());
  w.advance(320);
  EXPECT_FALSE(blast->visible);
  EXPECT_GE(scene->group().indexOf(blast.get()), 0);
}

TEST_F(ThrownBombHandler, GoesOffOnceAndOnlyForABulletsFirstContact) {
  auto b = bomb(300, 200);
  auto other = bomb(500, 200);
  auto first = bullet();
  hit(b, first, eng::CollisionPhase::Ended);
  hit(b, other);  // bombs bounce off each other
  EXPECT_TRUE(range_test::blasts(scene->group()).empty());
  EXPECT_FALSE(b->removed());
  EXPECT_FALSE(first->removed());

  hit(b, first);
  auto second = bullet();
  hit(b, second);  // a second bullet in the same step
  EXPECT_EQ(range_test::blasts(scene->group()).size(), 1u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_FALSE(second->removed()) << "not this handler's to remove";

  // A bullet already gone (it struck another bomb in the same step) still sets a
  // second bomb off, and is not removed again.
  hit(other, first);
  EXPECT_EQ(range_test::blasts(scene->group()).size(), 2u);
  EXPECT_TRUE(other->removed());
}

TEST_F(ThrownBombHandler, OneBulletOnTwoBombsInOneStepSetsOffBoth) {
  // Through the physics engine: the second bomb still hears of the bullet that the
  // first one removed in the same step.
  auto& physics = w.engine.physics();
  auto left = bomb(300, 200), right = bomb(344, 200);
  for (auto& b : {left, right})
    physics.addBody(b, eng::BodyType::Static, eng::FixtureSpec{}).addCollisionListener(handler);
  auto shot = eng::newImage(w.engine, nullptr, range::kBulletImage, 340, 230);
  shot->type = "bullet";
  scene->group().insert(shot);
  physics.addBody(shot, eng::BodyType::Dynamic, eng::FixtureSpec{});
  w.engine.runFrame();
  EXPECT_EQ(range_test::blasts(scene->group()).size(), 2u);
  EXPECT_EQ(w.plays("explosion.wav"), 2);
  EXPECT_TRUE(left->removed());
  EXPECT_TRUE(right->removed());
  EXPECT_TRUE(shot->removed());
}

TEST_F(ThrownBombHandler, OneBulletOnTwoBombsSetsOffBothWhenOnlyTheSceneHoldsIt) {
  // As in play: once the first bomb removes the bullet nothing else holds it.
  auto& physics = w.engine.physics();
  auto left = bomb(300, 200), right = bomb(344, 200);
  for (auto& b : {left, right})
    physics.addBody(b, eng::BodyType::Static, eng::FixtureSpec{}).addCollisionListener(handler);
  std::weak_ptr<eng::DisplayObject> shot = range::makeBullet(w.engine, scene->group(), 340, 230);
  ASSERT_FALSE(shot.expired());
  w.engine.runFrame();
  EXPECT_TRUE(shot.expired() || shot.lock()->removed());
  EXPECT_EQ(range_test::blasts(scene->group()).size(), 2u);
  EXPECT_EQ(w.plays("explosion.wav"), 2);
  EXPECT_TRUE(left->removed());
  EXPECT_TRUE(right->removed());
}

TEST_F(ThrownBombHandler, ALongStayHoldsOnlyTheHidesStillPending) {
  w.engine.random().seed(7);  // the launcher throws its own bombs meanwhile
  auto& physics = w.engine.physics();
  auto explode = [&](double left) {
    auto b = bomb(left, 200);
    physics.addBody(b, eng::BodyType::Static, eng::FixtureSpec{}).addCollisionListener(handler);
    range::makeBullet(w.engine, scene->group(), left + 10, 230);
    w.engine.runFrame();
  };
  for (int i = 0; i < 200; ++i) {
    explode(300);
    w.advance(400);  // its hide has fired
  }
  ASSERT_GE(range_test::blasts(scene->group()).size(), 200u);
  explode(300);
  explode(500);  // both hides pending
  EXPECT_EQ(scene->pendingTimers(), 2u);
  EXPECT_EQ(scene->heldTimers(), 2u);
}

TEST(BombTossPlay, ABombShotInFlightExplodesWithTheBullet) {
  TossWorld w;
  w.engine.random().seed(42);
  auto& scene = w.enter("level1-bomb-toss");
  w.advance(2000 + 700);
  auto b = toss_test::newestOf(scene, setups::kBombImage);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->type.empty() && b->name.empty() && b->myName.empty());
  toss_test::fireAt(w, scene, b);
  eng::Vec2 last = toss_test::lastPlaceBeforeGone(w, b);
  ASSERT_TRUE(b->removed());
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  auto found = range_test::blasts(scene.group());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0]->x, last.x, 20) << "where the bomb was, not where it started";
  EXPECT_NEAR(found[0]->y, last.y, 20);
}

TEST(BombTossPlay, AnUnhitBombFallsPastTheBottomAndGoesSilently) {
  TossWorld w;
  w.engine.random().seed(9);
  auto& scene = w.enter("level1-bomb-toss");
  w.advance(2000);
  auto b = toss_test::newestOf(scene, setups::kBombImage);
  ASSERT_TRUE(b);
  double lowest = 0;
  while (!b->removed() && w.engine.now() < 12000) {
    w.engine.runFrame();
    if (!b->removed()) lowest = std::max(lowest, b->contentBounds().yMax);
  }
  ASSERT_TRUE(b->removed());
  // Gone where the deep floor's top lies, 175 below the bottom edge.
  EXPECT_NEAR(lowest, 775, 25);
  EXPECT_EQ(w.plays("explosion.wav"), 0);
  EXPECT_TRUE(range_test::blasts(scene.group()).empty());
}

TEST(BombTossPlay, LeavingWhileABlastShowsTearsDownCleanly) {
  TossWorld w;
  auto& scene = w.enter("level1-bomb-toss");
  setups::ExplosionFactory boom(scene, "explosion1");
  boom.newExplosion(500, 300, 144);
  ASSERT_TRUE(w.engine.scenes().go("level1"));
  w.advance(460);  // clean has run; the hide was still pending
  w.advance(500);
  EXPECT_EQ(w.current().titleLabel()->text(), "SETUP 1");
  auto loaded = w.engine.audio().loadedNames();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "explosion.wav"), 0);
}

}  // namespace
