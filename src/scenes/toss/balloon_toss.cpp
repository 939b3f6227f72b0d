// Balloon Toss: balloons from the shape table, the pop rule and the spark burst.
#include "scenes/toss/balloon_toss.h"

#include "engine/content_area.h"
#include "engine/particles.h"
#include "scenes/range/range_bodies.h"
#include "scenes/setups/shapedefs.h"

namespace toss {

eng::EmitterSpec sparkEmitterSpec() {
  eng::EmitterSpec e;
  e.x = eng::ContentArea::kWidth * 0.5;
  e.y = eng::ContentArea::kHeight * 0.5;
  e.rotation = 0;
  e.visible = false;
  e.loop = false;
  e.removeWhenStopped = false;  // every pop starts it again
  return e;
}

eng::ParticleTypeSpec sparkTypeSpec() {
  eng::ParticleTypeSpec t;
  t.image = "spark.png";
  t.width = 16;
  t.height = 32;
  t.startSpeed = 250;
  t.speedChange = -2;
  t.directionSpread = 360;
  t.startAlpha = 1;
  t.fadeOutSpeed = -1;
  t.fadeOutDelay = 1;
  t.startScale = 0.5;
  t.scaleVariation = 0.5;
  t.scaleOutSpeed = -4;
  t.scaleOutDelay = 1;
  t.autoOrient = true;
  t.rotationIncludesEmitter = false;
  t.weight = 0;
  t.killOutsideScreen = true;
  t.lifetime = 500;
  t.startColor = eng::Color{255, 20, 0, 255};
  return t;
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
  p.object.image = kBalloonImage;  // its body comes from the shape table at the build
  p.object.listener = balloonPopHandler(std::move(state));
  p.vertical = {320, 520};
  return p;
}

std::unique_ptr<eng::Scene> makeBalloonToss(range::RangeContext ctx) {
  auto state = std::make_shared<BalloonTossState>();
  auto launcher = std::make_shared<TossLauncher>(balloonTossParams(state));
  auto slots = tossSlots("BALLOON TOSS", launcher);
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
