// Balloon Toss: the pop rule, the spark burst from the one shared emitter, the
// shape-table balloons, and a balloon popped in flight.
#include "scenes/toss/balloon_toss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scenes/setups/shapedefs.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

class BalloonPop : public toss_test::HandlerFixture {
 protected:
  std::shared_ptr<toss::BalloonTossState> state = std::make_shared<toss::BalloonTossState>();

  void SetUp() override {
    scene = &w.enter("level1-balloon-toss");
    state->popSound = w.engine.audio().load(toss::kPopSound);
    handler = toss::balloonPopHandler(*scene, *state);
  }
  eng::DisplayPtr balloon(double left, double top) {
    return place(setups::shapedefs::kBalloonImage, left, top);
  }
  eng::ParticleEmitter& emitter() { return *w.engine.particles().emitter(toss::kSparkEmitter); }
  size_t sparks() { return w.engine.particles().liveCount(toss::kSparks); }
  // Sparks born over the next frames, counting each one once.
  int sparksBornOver(int frames) {
    int born = 0;
    size_t prev = sparks();
    for (int f = 0; f < frames; ++f) {
      w.engine.runFrame();
      size_t now = sparks();
      if (now > prev) born += static_cast<int>(now - prev);
      prev = now;
    }
    return born;
  }
};

TEST_F(BalloonPop, TheEmitterWaitsIdleAtTheCentreUntilAPop) {
  ASSERT_TRUE(w.engine.particles().hasEmitter(toss::kSparkEmitter));
  EXPECT_DOUBLE_EQ(emitter().x, 512);
  EXPECT_DOUBLE_EQ(emitter().y, 300);
  EXPECT_DOUBLE_EQ(emitter().scale, 1);
  EXPECT_DOUBLE_EQ(emitter().rotation, 0);
  EXPECT_FALSE(emitter().started());
  EXPECT_FALSE(emitter().visible);
  ASSERT_EQ(emitter().attachments().size(), 1u);
  EXPECT_DOUBLE_EQ(emitter().attachments()[0].rate, 50);
  EXPECT_DOUBLE_EQ(emitter().attachments()[0].duration, 100);
  EXPECT_DOUBLE_EQ(emitter().attachments()[0].delay, 0);
}

TEST_F(BalloonPop, ABulletPopsTheBalloonWithABurstFromItsCentre) {
  auto b = balloon(300, 200);
  b->x += 20;  // wherever its flight has taken it
  auto shot = bullet();
  hit(b, shot);
  EXPECT_DOUBLE_EQ(emitter().x, 366);
  EXPECT_DOUBLE_EQ(emitter().y, 271);
  EXPECT_DOUBLE_EQ(emitter().scale, 2);
  EXPECT_EQ(emitter().state(), eng::EmitterState::Timed) << "a short burst, not all 50 at once";
  EXPECT_EQ(w.plays(toss::kPopSound), 1);
  EXPECT_TRUE(w.playedOnce());
  EXPECT_TRUE(b->removed());
  EXPECT_TRUE(shot->removed());

  // At 60 frames per second the 100 ms window gives five sparks.
  EXPECT_EQ(sparksBornOver(12), 5);
  for (const auto& p : w.engine.particles().live()) {
    EXPECT_DOUBLE_EQ(p.emitterScale, 2);
    EXPECT_GE(p.alpha, 0.75);
    EXPECT_EQ(p.color.r, 255);
    EXPECT_EQ(p.color.g, 20);
    EXPECT_EQ(p.color.b, 0);
  }
  w.advance(300);
  EXPECT_EQ(sparks(), 0u) << "shrunk away within 250 ms of birth";
  EXPECT_FALSE(emitter().started());
}

TEST_F(BalloonPop, SparksFlyAt250AtTwiceTheScaleAndBrake) {
  auto b = balloon(300, 200);
  hit(b, bullet());
  const double cx = emitter().x, cy = emitter().y;
  const double dt = eng::Engine::kFrameMs / 1000, keep = 1 - 2 * dt;  // speed change -2
  int seen = 0;
  for (int f = 0; f < 6; ++f) {
    w.engine.runFrame();
    for (const auto& p : w.engine.particles().live()) {
      // After n updates: speed 250 keep^n; distance 2 x 250 dt (1 + keep + ... + keep^(n-1)).
      double n = std::round(p.age / eng::Engine::kFrameMs);
      ASSERT_GE(n, 1);
      double speed = 250 * std::pow(keep, n);
      double distance = 2 * 250 * dt * (1 - std::pow(keep, n)) / (1 - keep);
      EXPECT_NEAR(std::hypot(p.vx, p.vy), speed, 1e-6);
      EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), distance, 1e-6);
      ++seen;
    }
  }
  EXPECT_GT(seen, 0);
}

TEST_F(BalloonPop, EverySparkIsBornOfTheSparksType) {
  // Many pops, each spark looked at in the frame of its birth.
  double minScale = 1e9, maxScale = -1e9;
  bool quadrant[4] = {};
  std::shared_ptr<eng::ParticleType> type;
  for (int pop = 0; pop < 30; ++pop) {
    auto b = balloon(400, 200);
    hit(b, bullet());
    for (int f = 0; f < 8; ++f) {
      w.engine.runFrame();
      for (const auto& p : w.engine.particles().live()) {
        if (p.age > eng::Engine::kFrameMs + 1e-9) continue;
        type = p.type;
        EXPECT_EQ(p.image->file, "spark.png");
        EXPECT_DOUBLE_EQ(p.image->width, 16);
        EXPECT_DOUBLE_EQ(p.image->height, 32);
        EXPECT_EQ(p.image->blend, eng::BlendMode::Normal);
        // Opaque at birth, fading by 1 a second from 1 ms on.
        EXPECT_NEAR(p.alpha, 1 - (eng::Engine::kFrameMs - 1) / 1000, 1e-9);
        // Born at 0.5 up to 1, shrinking by 4 a second from 1 ms on.
        double born = p.scale + 4 * (eng::Engine::kFrameMs - 1) / 1000;
        minScale = std::min(minScale, born);
        maxScale = std::max(maxScale, born);
        quadrant[(p.vx >= 0 ? 0 : 1) + (p.vy >= 0 ? 0 : 2)] = true;
      }
    }
  }
  EXPECT_GE(minScale, 0.5 - 1e-9);
  EXPECT_LT(minScale, 0.55);
  EXPECT_LT(maxScale, 1);
  EXPECT_GT(maxScale, 0.95);
  for (bool q : quadrant) EXPECT_TRUE(q) << "directions spread over the full circle";
  // Shrinking ends every spark first; the lifetime is only in its type.
  ASSERT_TRUE(type);
  EXPECT_DOUBLE_EQ(type->spec.lifetime, 500);
}

// Each spark is turned, frame after frame, so that the top of its image points
// along its way; with no weight and no spin of its own it flies straight.
TEST_F(BalloonPop, SparksFaceTheWayTheyFly) {
  auto b = balloon(400, 200);
  hit(b, bullet());
  int seen = 0;
  for (int f = 0; f < 10; ++f) {
    w.engine.runFrame();
    for (const auto& p : w.engine.particles().live()) {
      double heading = std::atan2(p.vx, -p.vy) * 180 / eng::kPi;
      double off = std::remainder(p.rotation - heading, 360.0);
      EXPECT_NEAR(off, 0, 1e-6);
      ++seen;
    }
  }
  EXPECT_GT(seen, 10);
}

// Sparks vanish the moment their centre leaves the content area: popped 4 units
// inside the left edge, those that fly left are gone in the update that makes
// them, and of ten bursts of five only the rest are ever seen.
TEST_F(BalloonPop, SparksLeavingTheContentAreaVanishAtOnce) {
  std::set<const eng::ParticleImage*> seen;
  std::vector<std::shared_ptr<eng::ParticleImage>> hold;  // no address is reused
  for (int pop = 0; pop < 10; ++pop) {
    auto b = balloon(0, 200);
    b->x = 4;
    hit(b, bullet());
    for (int f = 0; f < 20; ++f) {
      w.engine.runFrame();
      for (const auto& p : w.engine.particles().live()) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1024);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 600);
        if (seen.insert(p.image.get()).second) hold.push_back(p.image);
      }
    }
  }
  EXPECT_GT(seen.size(), 0u) << "those that stay inside live on";
  EXPECT_LT(seen.size(), 10u * 5) << "those that leave never show";
}

TEST_F(BalloonPop, PopsOnceAndOnlyForABulletsFirstContact) {
  auto b = balloon(300, 200);
  auto other = balloon(500, 200);
  auto first = bullet();
  // Neither the end of a contact nor the touch of another balloon may set off the pop.
  hit(b, first, eng::CollisionPhase::Ended);
  hit(b, other);
  EXPECT_FALSE(emitter().started());
  EXPECT_FALSE(b->removed());
  EXPECT_EQ(w.plays(toss::kPopSound), 0);

  hit(b, first);
  auto second = bullet();
  // The balloon is already gone by now, so a second bullet in the same step must add no sound.
  hit(b, second);
  EXPECT_EQ(w.plays(toss::kPopSound), 1);
  EXPECT_FALSE(second->removed()) << "not this handler's to remove";

  // Two pops before the next frame: both sounds, one burst from the last one.
  hit(other, first);
  // The first bullet was removed by its first pop and still pops this balloon: the handler goes by
  // the contact, not by whether the bullet is still in the scene.
  EXPECT_EQ(w.plays(toss::kPopSound), 2);
  EXPECT_TRUE(other->removed());
  EXPECT_DOUBLE_EQ(emitter().x, 546);
  // Five and not ten, because both pops restart the same emitter. It stands at 500 + 46 = 546, the
  // centre of the balloon popped last.
  EXPECT_EQ(sparksBornOver(12), 5);
}

TEST_F(BalloonPop, ASecondPopCutsTheFirstBurstShortAndSendsAFullOne) {
  auto a = balloon(200, 200);
  auto b = balloon(600, 200);
  hit(a, bullet());
  // Two frames are about 33 ms, so the first burst has begun but cannot have sent all five sparks.
  int fromA = sparksBornOver(2);
  EXPECT_GE(fromA, 1);
  EXPECT_LT(fromA, 5);
  hit(b, bullet());
  // The new burst counts its full five from the start, and nothing left over from the first is
  // added.
  EXPECT_EQ(sparksBornOver(12), 5);
}

TEST(BalloonTossPlay, BalloonsTakeTheShapeTablesOutline) {
  TossWorld w;
  auto& scene = w.enter("level1-balloon-toss");
  w.advance(2000);
  auto b = toss_test::newestOf(scene, setups::shapedefs::kBalloonImage);
  ASSERT_TRUE(b);
  auto body = w.engine.physics().bodyOf(b.get());
  EXPECT_EQ(body.type(), eng::BodyType::Dynamic);
  EXPECT_EQ(static_cast<size_t>(body.fixtureCount()),
            setups::shapedefs::physicsData(1).get(setups::shapedefs::kBalloon).size());
  EXPECT_TRUE(b->type.empty() && b->name.empty() && b->myName.empty());
}

TEST(BalloonTossPlay, ABalloonShotInFlightPopsWithSparks) {
  TossWorld w;
  w.engine.random().seed(4);
  auto& scene = w.enter("level1-balloon-toss");
  w.advance(2000 + 600);
  auto b = toss_test::newestOf(scene, setups::shapedefs::kBalloonImage);
  ASSERT_TRUE(b);
  toss_test::fireAt(w, scene, b);
  eng::Vec2 last = toss_test::lastPlaceBeforeGone(w, b);
  ASSERT_TRUE(b->removed());
  EXPECT_EQ(scene.bulletCount(), 0u);
  EXPECT_EQ(w.plays(toss::kPopSound), 1);
  auto* e = w.engine.particles().emitter(toss::kSparkEmitter);
  EXPECT_NEAR(e->x, last.x, 20);
  EXPECT_NEAR(e->y, last.y, 20);
  for (int f = 0; f < 3; ++f) w.engine.runFrame();
  EXPECT_GT(w.engine.particles().liveCount(toss::kSparks), 0u);
}

TEST(BalloonTossPlay, AnUnhitBalloonGoesAtTheDeepFloorWithoutABurst) {
  TossWorld w;
  w.engine.random().seed(8);
  auto& scene = w.enter("level1-balloon-toss");
  w.advance(2000);
  auto b = toss_test::newestOf(scene, setups::shapedefs::kBalloonImage);
  ASSERT_TRUE(b);
  while (!b->removed() && w.engine.now() < 12000) w.engine.runFrame();
  EXPECT_TRUE(b->removed());
  EXPECT_EQ(w.plays(toss::kPopSound), 0);
  EXPECT_FALSE(w.engine.particles().emitter(toss::kSparkEmitter)->started());
}

TEST(BalloonTossPlay, LeavingClearsSparksInFlightAndTheEmitter) {
  TossWorld w;
  auto& scene = w.enter("level1-balloon-toss");
  auto state = std::make_shared<toss::BalloonTossState>();
  auto b = eng::newImage(w.engine, nullptr, setups::shapedefs::kBalloonImage, 300, 200);
  scene.group().insert(b);
  auto shot = eng::newImage(w.engine, nullptr, range::kBulletImage, 0, 0);
  shot->type = "bullet";
  eng::CollisionEvent ev;
  ev.self = b;
  ev.other = shot;
  toss::balloonPopHandler(scene, *state)(ev);
  ASSERT_TRUE(w.engine.scenes().go("level1"));
  w.engine.runFrame();
  w.engine.runFrame();
  EXPECT_GT(w.engine.particles().liveCount(toss::kSparks), 0u);
  w.advance(460);
  EXPECT_FALSE(w.engine.particles().hasEmitter(toss::kSparkEmitter));
  EXPECT_FALSE(w.engine.particles().hasType(toss::kSparks));
  EXPECT_EQ(w.engine.particles().liveCount(toss::kSparks), 0u);
}

}  // namespace
