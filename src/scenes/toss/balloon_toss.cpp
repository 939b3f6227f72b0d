// Balloon Toss: balloons from the shape table, the pop rule and the spark burst.
#include "scenes/toss/balloon_toss.h"

#include "engine/content_area.h"
#include "engine/particles.h"
#include "scenes/range/range_bodies.h"
#include "scenes/setups/shapedefs.h"

namespace toss {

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

eng::CollisionFn balloonPopHandler(std::shared_ptr<BalloonTossState> state) {
  return [state](const eng::CollisionEvent& ev) {
    if (ev.phase != eng::CollisionPhase::Began || !ev.other || !range::isBullet(*ev.other)) return;
    const eng::DisplayPtr& balloon = ev.self;
    // A balloon pops once, even when two bullets reach it in one step.
    if (!balloon || balloon->removed() || !state->engine) return;
    eng::Particles& particles = state->engine->particles();
    particles.setPosition(kSparkEmitter, balloon->x, balloon->y);
    particles.setScale(kSparkEmitter, kSparkScale);
    particles.start(kSparkEmitter, false);  // timed: a short burst, not all 50 at once
    state->engine->audio().play(state->popSound, 0);
    balloon->removeSelf();
    if (!ev.other->removed()) ev.other->removeSelf();
  };
}

LauncherParams balloonTossParams(std::shared_ptr<BalloonTossState> state) {
  LauncherParams p;
  p.object.image = setups::shapedefs::kBalloonImage;  // its body comes from the shape table at the build
  p.object.listener = balloonPopHandler(std::move(state));
  p.vertical = {320, 520};
  return p;
}

std::unique_ptr<eng::Scene> makeBalloonToss(range::RangeContext ctx) {
  auto state = std::make_shared<BalloonTossState>();
  auto launcher = std::make_shared<TossLauncher>(balloonTossParams(state));
  auto slots = tossSlots(launcher);
  slots.floorDepth = kDeepFloor;
  slots.targets = [state, launcher](range::RangeScene& scene) {
    eng::Engine& e = scene.engine();
    state->engine = &e;
    state->popSound = scene.loadSound(kPopSound);
    eng::Particles& particles = e.particles();
    particles.layer();
    particles.createEmitter(kSparkEmitter, sparkEmitterSpec());
    particles.createType(kSparks, sparkTypeSpec());
    particles.attach(kSparkEmitter, kSparks, kSparkRate, kSparkDurationMs, 0);
    auto shapes = setups::shapedefs::physicsData(1);
    launcher->params().object.body = shapes.body(setups::shapedefs::kBalloon);
    launcher->build(scene);
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), state);
}

}  // namespace toss
