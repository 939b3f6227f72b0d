// Particle kit: registries, one-shot and timed emission, follow, particle life, clean-up.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

using eng::EmitterSpec;
using eng::ParticleTypeSpec;

// A particle that stays where it is born and lives long, so counts are plain.
ParticleTypeSpec stillDot() {
  // The fields not set here keep the defaults of ParticleTypeSpec. Tests copy this spec and change
  // just the fields they are about, so whatever else happens to a particle comes from the field
  // under test.
  ParticleTypeSpec s;
  s.image = "dot.png";
  s.width = 10;
  s.height = 10;
  // In milliseconds. The tests here run for less than two seconds of engine time, so age cannot
  // remove a dot unless a test shortens this.
  s.lifetime = 10000;
  // With removal at the edge switched on, a particle near or past the border could vanish, and the
  // live count would no longer measure emission alone.
  s.killOutsideScreen = false;
  return s;
}

// Angle of travel in degrees, with 0 up and 90 to the right, because y grows downwards on the
// stage. A velocity of (0, -3000) gives atan2(0, 3000) = 0, and (600, 0) gives 90. The result lies
// between -180 and 180, so a range check is only simple for headings away from straight down.
double headingOf(const eng::Particle& p) { return std::atan2(p.vx, -p.vy) * 180.0 / eng::kPi; }

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.random().seed(7); }

  // One engine frame, then one kit step, as the range scene's frame handler does.
  void frame() {
    // The engine frame comes first because it moves the clock on; the kit step then covers the
    // time since its previous update. In the opposite order each step would lag one frame behind.
    engine.runFrame();
    kit.update();
  }
  // Runs engine frames (each 1/60 s) and then a single kit step over all of them.
  size_t stepOver(int engineFrames) {
    // The result is a difference of unsigned counts, so it is only meaningful while no particle
    // dies during the step. With stillDot's long lifetime that holds.
    size_t before = kit.liveCount();
    for (int i = 0; i < engineFrames; ++i) engine.runFrame();
    kit.update();
    return kit.liveCount() - before;
  }
  size_t consoleSize() const { return eng::console().lines().size(); }

  // Must be declared before kit, which is a reference obtained from it during construction.
  eng::Engine engine{eng::EngineOptions{}};
  eng::Particles& kit = engine.particles();
};

// ---- registries ----

TEST_F(ParticlesTest, RefusalsWriteOneLineAndKeepWhatExists) {
  ASSERT_TRUE(kit.createEmitter("E1", {.x = 10, .y = 20}));
  ASSERT_TRUE(kit.createType("Shells", stillDot()));
  ASSERT_TRUE(kit.attach("E1", "Shells", 1, 0, 0));

  struct Case {
    const char* what;
    // Each refusal is wrapped in a callable so that the loop can read the console size before it
    // runs. Calling them while building the list would hide which call wrote which line.
    std::function<bool()> call;
  };
  std::vector<Case> cases = {
      {"taken emitter name", [&] { return kit.createEmitter("E1", {.x = 99, .y = 99}); }},
      {"taken type name", [&] { return kit.createType("Shells", ParticleTypeSpec{}); }},
      {"type already on emitter", [&] { return kit.attach("E1", "Shells", 7, 0, 0); }},
      {"attach to unknown emitter", [&] { return kit.attach("nope", "Shells", 1, 0, 0); }},
      {"attach unknown type", [&] { return kit.attach("E1", "nope", 1, 0, 0); }},
      {"start unknown emitter", [&] { return kit.start("nope", true); }},
      {"follow unknown emitter", [&] { return kit.follow("nope", eng::newGroup(nullptr), true, 0, 0, 0); }},
      {"bind sound to unknown emitter", [&] { return kit.bindSound("nope", nullptr); }},
      {"move unknown emitter", [&] { return kit.setPosition("nope", 1, 1); }},
      {"scale unknown emitter", [&] { return kit.setScale("nope", 2); }},
      {"look up unknown emitter", [&] { return kit.emitter("nope") != nullptr; }},
  };
  for (auto& c : cases) {
    size_t before = consoleSize();
    EXPECT_FALSE(c.call()) << c.what;
    // An assertion that stops the test, since the next line reads the last console line and back()
    // is undefined on an empty list.
    ASSERT_EQ(consoleSize(), before + 1) << c.what;
    EXPECT_NE(eng::console().lines().back().find("particles"), std::string::npos) << c.what;
  }

  // The originals are untouched: same place, one attachment of rate 1.
  eng::ParticleEmitter* e = kit.emitter("E1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 10);
  EXPECT_EQ(e->y, 20);
  ASSERT_EQ(e->attachments().size(), 1u);
  // Rate 1 and not 7 shows that the refused second attachment did not overwrite the first;
  // likewise x stays 10 and not 99, and the image is not the one of the default spec that was
  // refused.
  EXPECT_EQ(e->attachments()[0].rate, 1);
  EXPECT_EQ(e->attachments()[0].type->spec.image, "dot.png");
}

// ---- one-shot bursts ----

TEST_F(ParticlesTest, OneShotReleasesEachRateAtTheNextUpdateOnly) {
  kit.createEmitter("E2", {.rotation = 90});
  kit.createType("Smoke", stillDot());
  kit.createType("Fire", stillDot());
  kit.attach("E2", "Smoke", 5, 0, 0);
  kit.attach("E2", "Fire", 4, 0, 0);
  // An update with the attachments in place but no start. The zero count checked after start()
  // therefore also shows that an idle emitter releases nothing.
  frame();

  kit.start("E2", true);
  EXPECT_EQ(kit.liveCount(), 0u) << "nothing leaves inside the start call";
  EXPECT_EQ(kit.emitter("E2")->state(), eng::EmitterState::OneShot);

  frame();
  // For a one-shot start the rate is a plain count of particles, not a number per second: 5 puffs
  // and 4 flashes, in the order in which the types were attached.
  EXPECT_EQ(kit.liveCount("Smoke"), 5u);
  EXPECT_EQ(kit.liveCount("Fire"), 4u);
  EXPECT_EQ(kit.emitter("E2")->state(), eng::EmitterState::Idle);

  // Drawn in birth order: the puffs below the flashes.
  const auto& layer = kit.layer();
  ASSERT_EQ(layer.numChildren(), 9u);
  // Compares addresses, so the layer must hold the very images of the live particles and in the
  // same order. Later children are drawn over earlier ones.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(layer.child(i).get(), kit.live()[i].image.get()) << i;
  EXPECT_EQ(kit.live()[4].type->name, "Smoke");
  EXPECT_EQ(kit.live()[5].type->name, "Fire");

  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(kit.liveCount(), 9u) << "a burst is released once";

  // Starting twice before an update still gives a single burst.
  kit.start("E2", true);
  kit.start("E2", true);
  frame();
  // 9 from the first burst plus 9 from this one. If both start calls counted, the total would be
  // 27.
  EXPECT_EQ(kit.liveCount(), 18u);
}

TEST_F(ParticlesTest, BurstLeavesAlongTheEmitterRotationWithinTheSpread) {
  ParticleTypeSpec smoke = stillDot();
  smoke.startSpeed = 650;
  // The spread is the full width of the cone, centred on the emitter's rotation. With -7.5 and 15,
  // headings run from -7.5 - 7.5 = -15 to -7.5 + 7.5 = 0.
  smoke.directionSpread = 15;
  ParticleTypeSpec fire = stillDot();
  fire.rotationIncludesEmitter = false;
  kit.createEmitter("E2");
  kit.createType("Smoke", smoke);
  kit.createType("Fire", fire);
  // A large sample, so that a spread that is too wide or off centre is very likely to put at least
  // one particle outside the limits.
  kit.attach("E2", "Smoke", 200, 0, 0);
  kit.attach("E2", "Fire", 4, 0, 0);
  // Written straight to the emitter after attaching; the burst has to use the rotation found at
  // release, not the one the emitter was created with.
  kit.emitter("E2")->rotation = -7.5;
  kit.start("E2", true);
  frame();

  for (const auto& p : kit.live()) {
    if (p.type->name == "Smoke") {
      EXPECT_GE(headingOf(p), -15.0 - 1e-9);
      EXPECT_LE(headingOf(p), 0.0 + 1e-9);
      // The spread turns the velocity but must leave its length at the start speed. The drawn
      // angle is separate again: it takes the emitter's rotation and none of the random spread.
      EXPECT_NEAR(std::hypot(p.vx, p.vy), 650, 1e-6);
      EXPECT_DOUBLE_EQ(p.rotation, -7.5) << "drawn angle includes the emitter's rotation";
    } else {
      EXPECT_DOUBLE_EQ(p.rotation, 0) << "the flash stays upright";
    }
  }
}

TEST_F(ParticlesTest, BoundSoundPlaysInTheUpdateThatReleasesTheBurst) {
  kit.createEmitter("E1");
  kit.createType("Shells", stillDot());
  kit.attach("E1", "Shells", 1, 0, 0);
  eng::SoundPtr shot = engine.audio().load("shot.wav");
  kit.bindSound("E1", shot);
  auto plays = [&] {
    // count() is asked first because at() throws for a missing key, and a sound that has not
    // played yet may have no entry.
    return engine.audio().playCounts().count("shot.wav") ? engine.audio().playCounts().at("shot.wav") : 0;
  };

  kit.start("E1", true);
  EXPECT_EQ(plays(), 0);
  frame();
  EXPECT_EQ(plays(), 1);
  frame();
  EXPECT_EQ(plays(), 1);
  kit.start("E1", true);
  frame();
  EXPECT_EQ(plays(), 2);
}

// ---- timed emission ----

struct TimedCase {
  const char* name;
  std::vector<int> engineFramesPerUpdate;  // 1 = 1/60 s, 2 = 1/30 s
  // Milliseconds from the start call until the emission window opens.
  double delay;
  std::vector<size_t> expected;  // particles per update
};
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedEmission : public ParticlesTest, public ::testing::WithParamInterface<TimedCase> {};

// Each update adds rate times elapsed seconds to a running amount, releases the whole part and
// carries the rest. At 50 per second a 33.3 ms update adds 1.67, so the amounts are 1.67, 2.33,
// 2.0 and 1.67, giving 1, 2, 2, 1. The update that passes the end of the 100 ms window still
// counts its whole elapsed time, and after it the emitter is idle.
TEST_P(TimedEmission, EmitsRateTimesElapsedWithTheFractionCarried) {
  const TimedCase& c = GetParam();
  kit.createEmitter("SparkEmitter", {.x = 512, .y = 300});
  kit.createType("Sparks", stillDot());
  kit.attach("SparkEmitter", "Sparks", 50, 100, c.delay);
  // Brings the kit's last update up to the moment of the start, so the first measured step spans
  // only its own engine frames.
  frame();
  kit.start("SparkEmitter", false);

  std::vector<size_t> got;
  for (int n : c.engineFramesPerUpdate) got.push_back(stepOver(n));
  EXPECT_EQ(got, c.expected);
  EXPECT_EQ(kit.emitter("SparkEmitter")->state(), eng::EmitterState::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimedEmission,
    ::testing::Values(
        // 4 updates of 33.3 ms: the one at exactly 100 ms keeps the window open.
        TimedCase{"steady30", {2, 2, 2, 2, 2}, 0, {1, 2, 2, 1, 0}},
        TimedCase{"steady60", {1, 1, 1, 1, 1, 1, 1, 1}, 0, {0, 1, 1, 1, 1, 1, 0, 0}},
        // 16.7, 50, 33.3, 66.7 ms: 0.83 -> 0, +2.5 -> 3, +1.67 -> 2, +3.33 -> 3 (passes the end).
        TimedCase{"uneven", {1, 3, 2, 4, 1}, 0, {0, 3, 2, 3, 0}},
        // The window opens 50 ms after the start, on an update, which emits nothing yet.
        TimedCase{"delayed", {1, 2, 2, 2, 2, 2, 2}, 50, {0, 0, 1, 2, 2, 1, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ParticlesTest, RestartReopensTheWindowAndDropsTheFraction) {
  kit.createEmitter("SparkEmitter");
  kit.createType("Sparks", stillDot());
  kit.attach("SparkEmitter", "Sparks", 50, 100, 0);
  frame();
  kit.start("SparkEmitter", false);
  EXPECT_EQ(stepOver(2), 1u);  // 1.67: one out, 0.67 carried
  EXPECT_EQ(stepOver(2), 2u);  // 2.33: two out, 0.33 carried

  ASSERT_TRUE(kit.restart("SparkEmitter"));
  EXPECT_EQ(kit.emitter("SparkEmitter")->state(), eng::EmitterState::Timed);
  // The same five updates as the steady30 case and so the same list. By now 66.7 ms of the first
  // window are used up; without reopening, emission would end after two more updates.
  std::vector<size_t> after;
  for (int i = 0; i < 5; ++i) after.push_back(stepOver(2));
  // A carried 0.33 would have made the first of these 2.
  EXPECT_EQ(after, (std::vector<size_t>{1, 2, 2, 1, 0}));
}

// ---- follow ----

TEST_F(ParticlesTest, FollowedOffsetsStayInTheParentAxes) {
  auto scene = eng::newGroup(&engine.stage());
  scene->x = 10;
  scene->y = 20;
  auto gun = eng::newGroup(scene.get());
  gun->x = 100;
  gun->y = 200;
  // The angle is changed again after start() below, so the result shows that following reads the
  // target during the update and not when follow() or start() is called.
  gun->rotation = -30;
  kit.createEmitter("E1", {.x = 1, .y = 2, .rotation = 90});
  kit.createType("Shells", stillDot());
  kit.attach("E1", "Shells", 1, 0, 0);
  kit.follow("E1", gun, true, 5, 140, 45);

  frame();
  EXPECT_EQ(kit.emitter("E1")->x, 1) << "an idle emitter does not follow";

  kit.start("E1", true);
  gun->rotation = -7.5;
  frame();
  eng::ParticleEmitter* e = kit.emitter("E1");
  // The offset is added as it stands, giving (250, 265). Had it been turned with the gun by -7.5
  // degrees, the emitter would sit near (254.7, 246.3).
  EXPECT_DOUBLE_EQ(e->x, 10 + 100 + 140);
  EXPECT_DOUBLE_EQ(e->y, 20 + 200 + 45);
  EXPECT_DOUBLE_EQ(e->rotation, -7.5 + 5);
  ASSERT_EQ(kit.liveCount(), 1u);
  // The particle is born at the new place, so the emitter has to be moved before its burst is
  // released within the same update.
  EXPECT_DOUBLE_EQ(kit.live()[0].x, 250);
  EXPECT_DOUBLE_EQ(kit.live()[0].y, 265);

  // Without following the rotation the emitter keeps its own.
  kit.follow("E1", gun, false, 0, 0, 0);
  e->rotation = 33;
  kit.start("E1", true);
  frame();
  EXPECT_DOUBLE_EQ(e->x, 110);
  EXPECT_DOUBLE_EQ(e->rotation, 33);
}

// ---- particle life ----

struct LifeCase {
  const char* name;
  // Changes a stillDot in place. Since that spec neither dies soon nor leaves at the edge, the one
  // rule set here decides when the particle goes.
  std::function<void(ParticleTypeSpec&)> set;
  double aliveAtMs;  // still there after this much time
  double goneByMs;   // removed by then
};
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class ParticleLife : public ParticlesTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(ParticleLife, RemovedWhenItsLifeFadeOrShrinkEnds) {
  const LifeCase& c = GetParam();
  ParticleTypeSpec s = stillDot();
  c.set(s);
  kit.createEmitter("E", {.x = 512, .y = 300});
  kit.createType("T", s);
  kit.attach("E", "T", 1, 0, 0);
  frame();
  // Taken before the start. The frame that releases the particle also ages it by that frame, so
  // the time since this moment equals the particle's age.
  double born = engine.now();
  kit.start("E", true);
  frame();  // born and advanced by this step
  // The loops around the next check allow 1e-6 ms because the clock is a sum of frames. Thirty
  // frames should make 500 ms, and a sum a hair short of that would otherwise cost one more frame.
  ASSERT_EQ(kit.liveCount(), 1u);
  while (engine.now() - born < c.aliveAtMs - 1e-6) frame();
  EXPECT_EQ(kit.liveCount("T"), 1u) << "at " << engine.now() - born;
  while (engine.now() - born < c.goneByMs - 1e-6) frame();
  EXPECT_EQ(kit.liveCount("T"), 0u) << "at " << engine.now() - born;
  EXPECT_EQ(kit.layer().numChildren(), 0u) << "its image left the stage";
}

INSTANTIATE_TEST_SUITE_P(
    Removals, ParticleLife,
    ::testing::Values(LifeCase{"lifetime", [](ParticleTypeSpec& s) { s.lifetime = 500; }, 483, 500},
                      // 1 -> 0 over 500 ms after a 1000 ms delay, as a spent casing.
                      LifeCase{"fadeAfterDelay",
                               [](ParticleTypeSpec& s) {
                                 s.fadeOutSpeed = -2;
                                 s.fadeOutDelay = 1000;
                               },
                               1483, 1517},
                      // 0.5 at -2 per second: zero at 250 ms.
                      LifeCase{"fade",
                               [](ParticleTypeSpec& s) {
                                 s.startAlpha = 0.5;
                                 s.fadeOutSpeed = -2;
                               },
                               233, 267},
                      // 1 at -5 per second: below 0.001 just before 200 ms.
                      LifeCase{"shrink",
                               [](ParticleTypeSpec& s) {
                                 s.scaleOutSpeed = -5;
                                 s.scaleOutDelay = 0.1;
                               },
                               183, 200},
                      // Speed 3000 straight up from the centre: out of the content area after 0.1 s.
                      LifeCase{"outsideScreen",
                               [](ParticleTypeSpec& s) {
                                 s.killOutsideScreen = true;
                                 s.startSpeed = 3000;
                               },
                               0, 200}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ParticlesTest, WithoutRemovalOutsideAParticleFliesOnBeyondTheEdge) {
  ParticleTypeSpec s = stillDot();
  s.startSpeed = 3000;  // straight up
  // Longer than the 30 frames (500 ms) flown below. In that time the particle rises 1500 units
  // from y 100 to about -1400, well past the limit checked.
  s.lifetime = 1000;
  kit.createEmitter("E", {.x = 512, .y = 100});
  kit.createType("T", s);
  kit.attach("E", "T", 1, 0, 0);
  kit.start("E", true);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_EQ(kit.liveCount(), 1u);
  EXPECT_LT(kit.live()[0].y, -1000);
}

TEST_F(ParticlesTest, MotionSpinScaleAndFadeRunOnKitTimeOnly) {
  ParticleTypeSpec s = stillDot();
  s.startSpeed = 600;  // emitter rotation 90: to the right
  s.speedChange = -1;
  s.weight = 1;
  s.spin = -380;
  s.scaleInSpeed = 4;
  s.fadeOutSpeed = -0.5;
  kit.createEmitter("E", {.x = 100, .y = 100, .rotation = 90});
  kit.createType("T", s);
  kit.attach("E", "T", 1, 0, 0);
  frame();
  kit.start("E", true);
  frame();
  const eng::Particle& p = kit.live().at(0);
  double dt = eng::Engine::kFrameMs / 1000;
  // The position uses the velocity from before braking: 100 + 600/60 = 110, while vx has already
  // dropped to 590 at the end of the step. Moving after braking would give about 109.83.
  EXPECT_NEAR(p.x, 100 + 600 * dt, 1e-9);
  EXPECT_NEAR(p.vx, 600 * (1 - dt), 1e-9);
  EXPECT_NEAR(p.vy, 980 * dt, 1e-9);
  EXPECT_NEAR(p.rotation, 90 - 380 * dt, 1e-9);
  EXPECT_NEAR(p.scale, 1 + 4 * dt, 1e-9);
  EXPECT_NEAR(p.alpha, 1 - 0.5 * dt, 1e-9);

  // The engine's frames alone do not move it: only update() does.
  double x = p.x;
  engine.advance(500);
  EXPECT_EQ(kit.live().at(0).x, x);
  kit.update();
  // At about 590 units per second a single frame would add less than 10 units, so a gain above 200
  // is only possible if the whole elapsed time is used.
  EXPECT_GT(kit.live().at(0).x, x + 200) << "the step covers the whole 500 ms";
}

// ---- emitter scale ----

TEST_F(ParticlesTest, EmitterScaleMultipliesSizeAndMovementOfLaterParticles) {
  ParticleTypeSpec s = stillDot();
  s.image = "spark.png";
  s.width = 16;
  s.height = 32;
  s.startSpeed = 250;
  s.speedChange = -2;
  s.rotationIncludesEmitter = false;
  kit.createEmitter("SparkEmitter", {.x = 512, .y = 300, .rotation = 90});
  kit.createType("Sparks", s);
  kit.attach("SparkEmitter", "Sparks", 1, 0, 0);
  frame();
  kit.start("SparkEmitter", true);
  frame();  // born at scale 1
  // Scale is taken over by each particle at birth, so the one already flying keeps 1.
  kit.setScale("SparkEmitter", 2);
  kit.start("SparkEmitter", true);
  frame();  // born at scale 2
  ASSERT_EQ(kit.liveCount(), 2u);
  const eng::Particle& one = kit.live()[0];
  const eng::Particle& two = kit.live()[1];
  EXPECT_EQ(one.emitterScale, 1);
  EXPECT_EQ(two.emitterScale, 2);
  EXPECT_DOUBLE_EQ(one.image->xScale, 1);
  EXPECT_DOUBLE_EQ(two.image->xScale, 2);
  // One step each: the scaled one has moved twice as far; braking is the same.
  double dt = eng::Engine::kFrameMs / 1000;
  EXPECT_NEAR(two.x - 512, 2 * 250 * dt, 1e-9);
  // The first particle has been through two updates and the second through one, hence the division
  // by one braking factor: 250 * 29/30 = 241.67 against 233.61. The stored velocity is not scaled;
  // the factor 2 is applied to the distance moved.
  EXPECT_NEAR(two.vx, one.vx / (1 - 2 * dt), 1e-9);
  EXPECT_NEAR(two.image->contentWidth(), 32, 1e-9);
}

// ---- drawing on the stage ----

TEST_F(ParticlesTest, ParticlesStayAboveWhatTheAppPutsOnTheStage) {
  kit.createEmitter("E");
  kit.createType("T", stillDot());
  kit.attach("E", "T", 2, 0, 0);
  auto root = eng::newGroup(&engine.stage());
  auto margin = eng::newImageRect(&engine.stage(), "margin.png", 100, 600);
  kit.start("E", true);
  frame();
  const auto& kids = engine.stage().children();
  // Both objects above joined the stage after the kit existed, yet the particle layer has to be
  // the last child, which is drawn on top, once the frame has run.
  EXPECT_EQ(kids.back().get(), &kit.layer());
  // Particles are not in any scene group.
  EXPECT_EQ(root->numChildren(), 0u);

  kit.start("E", true);
  frame();
  ASSERT_EQ(kit.layer().numChildren(), 4u);
  EXPECT_EQ(kit.layer().child(3).get(), kit.live()[3].image.get()) << "newest on top";
}

// ---- clean-up and dump ----

TEST_F(ParticlesTest, CleanUpRemovesEverythingAndFreesEveryName) {
  auto gun = eng::newGroup(&engine.stage());
  kit.createEmitter("E1");
  kit.createEmitter("E2");
  kit.createType("Shells", stillDot());
  kit.createType("Smoke", stillDot());
  kit.attach("E1", "Shells", 1, 0, 0);
  kit.attach("E2", "Smoke", 5, 0, 0);
  kit.bindSound("E1", engine.audio().load("shot.wav"));
  kit.follow("E1", gun, true, 0, 140, 45);
  kit.start("E1", true);
  kit.start("E2", true);
  frame();
  ASSERT_EQ(kit.liveCount(), 6u);

  kit.cleanUp();
  EXPECT_EQ(kit.liveCount(), 0u);
  EXPECT_EQ(kit.layer().numChildren(), 0u);
  EXPECT_FALSE(kit.hasEmitter("E1"));
  EXPECT_FALSE(kit.hasType("Shells"));
  nlohmann::json d = engine.dump()["particles"];
  EXPECT_TRUE(d["live"].empty());
  EXPECT_TRUE(d["emitters"].empty());
  frame();  // an update after clean-up touches nothing

  // Recreating the same names must add no console line. A name left behind would show up as a
  // refusal, both here and in the return values.
  size_t before = consoleSize();
  EXPECT_TRUE(kit.createEmitter("E1"));
  EXPECT_TRUE(kit.createEmitter("E2"));
  EXPECT_TRUE(kit.createType("Shells", stillDot()));
  EXPECT_TRUE(kit.createType("Smoke", stillDot()));
  EXPECT_TRUE(kit.attach("E1", "Shells", 1, 0, 0));
  EXPECT_EQ(consoleSize(), before);
}

TEST_F(ParticlesTest, DumpListsLiveCountsAndEmitters) {
  kit.createEmitter("E1", {.x = 5, .y = 6, .rotation = 7});
  kit.createEmitter("SparkEmitter");
  kit.createType("Shells", stillDot());
  kit.createType("Sparks", stillDot());
  kit.attach("E1", "Shells", 3, 0, 0);
  kit.attach("SparkEmitter", "Sparks", 50, 100, 0);
  kit.start("E1", true);
  frame();
  // Started after the last update on purpose: the dump then shows this emitter as timed with
  // nothing released, while E1 has spent its burst and is idle again.
  kit.start("SparkEmitter", false);

  nlohmann::json d = engine.dump()["particles"];
  // Compared as a whole object, so a type with no live particles must be listed with 0 and not
  // left out.
  EXPECT_EQ(d["live"], (nlohmann::json{{"Shells", 3}, {"Sparks", 0}}));
  ASSERT_EQ(d["emitters"].size(), 2u);
  EXPECT_EQ(d["emitters"][0],
            (nlohmann::json{{"name", "E1"}, {"x", 5.0}, {"y", 6.0}, {"rotation", 7.0}, {"state", "idle"}}));
  EXPECT_EQ(d["emitters"][1]["name"], "SparkEmitter");
  EXPECT_EQ(d["emitters"][1]["state"], "timed");
}

}  // namespace
