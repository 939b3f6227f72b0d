// Balloon Toss: balloons from the shape table, the pop rule and the spark burst.
#include "scenes/toss/balloon_toss.h"

#include "engine/content_area.h"
#include "engine/particles.h"
#include "scenes/range/range_bodies.h"
#include "scenes/setups/shapedefs.h"

namespace toss {

// Each balloon the launcher throws carries a pop handler, and that handler drives one spark
// emitter shared by the whole scene. The handler is made before the scene exists, so it reaches
// the engine and the sound through a shared state that the target block fills in. That block sets
// up the state, the emitter and the balloon's body first and starts the launcher last. A bullet's
// contact then moves the emitter to the balloon, starts it and removes both objects.
eng::EmitterSpec sparkEmitterSpec() {
  return {
      .x = eng::ContentArea::kWidth * 0.5,
      .y = eng::ContentArea::kHeight * 0.5,
      .rotation = 0,
      .visible = false,
      .loop = false,
      .removeWhenStopped = false,  // every pop starts it again
  };
}

eng::ParticleTypeSpec sparkTypeSpec() {
  return {
      .image = "spark.png",
      .width = 16,
      .height = 32,
      .startSpeed = 250,
      .speedChange = -2,
      .weight = 0,
      .directionSpread = 360,
      .rotationIncludesEmitter = false,
      .autoOrient = true,
      .startAlpha = 1,
      .fadeOutSpeed = -1,
      .fadeOutDelay = 1,
      .startScale = 0.5,
      .scaleVariation = 0.5,
      .scaleOutSpeed = -4,
      .scaleOutDelay = 1,
      .startColor = eng::Color{255, 20, 0, 255},
      .killOutsideScreen = true,
      .lifetime = 500,
  };
}

eng::CollisionFn balloonPopHandler(range::RangeScene& scene, BalloonTossState& state) {
  return [&scene, &state](const eng::CollisionEvent& ev) {
    range::setOffOnce(ev, false, [&] {
      const eng::DisplayPtr& balloon = ev.self;
      eng::Particles& particles = scene.engine().particles();
      particles.setPosition(kSparkEmitter, balloon->x, balloon->y);
      particles.setScale(kSparkEmitter, kSparkScale);
      particles.start(kSparkEmitter, false);  // timed: a short burst, not all 50 at once
      scene.engine().audio().play(state.popSound, 0);
      balloon->removeSelf();
    });
  };
}

LauncherParams balloonTossParams() {
  LauncherParams p;
  p.object.image = setups::shapedefs::kBalloonImage;
  p.vertical = {320, 520};
  return p;
}

std::unique_ptr<eng::Scene> makeBalloonToss(range::RangeContext ctx) {
  auto state = std::make_shared<BalloonTossState>();
  state->launcher = TossLauncher(balloonTossParams());
  auto slots = tossSlots(state);
  slots.floorDepth = kDeepFloor;
  slots.targets = [state](range::RangeScene& scene) {
    eng::Engine& e = scene.engine();
    state->popSound = scene.loadSound(kPopSound);
    eng::Particles& particles = e.particles();
    particles.layer();
    particles.createEmitter(kSparkEmitter, sparkEmitterSpec());
    particles.createType(kSparks, sparkTypeSpec());
    particles.attach(kSparkEmitter, kSparks, kSparkRate, kSparkDurationMs, 0);
    auto shapes = setups::shapedefs::physicsData(1);
    state->launcher.params().object.body = shapes.body(setups::shapedefs::kBalloon);
    state->launcher.params().object.listener = balloonPopHandler(scene, *state);
    state->launcher.build(scene);
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), state);
}

}  // namespace toss
