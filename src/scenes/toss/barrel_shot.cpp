// Barrel Shot: the barrel, the upright stand and the fixed straight-up launch.
#include "scenes/toss/barrel_shot.h"

#include "engine/content_area.h"
#include "scenes/range/range_bodies.h"
#include "scenes/setups/shapedefs.h"

namespace toss {

namespace {

constexpr double kW = eng::ContentArea::kWidth;
constexpr double kH = eng::ContentArea::kHeight;

// The tab group, then the left and the right bar, to the top. Raising a group that
// is not in the scene yet does nothing: the first launch runs before the tab menu
// is built, and still lifts the bars.
void raiseMenuAndBars(range::RangeScene& scene) {
  eng::Group& g = scene.group();
  g.toFront(scene.menu().group().get());
  g.toFront(scene.leftBar().get());
  g.toFront(scene.rightBar().get());
}

}  // namespace

void buildBarrel(range::RangeScene& scene, BarrelShotState& state) {
  eng::Physics& physics = scene.engine().physics();
  auto shapes = setups::shapedefs::physicsData(1);

  state.barrelBack = eng::newImageRect(nullptr, "barrel-back.png", 100, 116);
  state.barrelBack->x = 720;
  state.barrelBack->y = 385;
  state.barrelBack->name = "barrel";
  physics.addBody(state.barrelBack, shapes.body(setups::shapedefs::kBarrelBack, eng::BodyType::Static));
  scene.group().insert(state.barrelBack);

  // Drawn over the cans in the barrel; it has no body, so nothing meets it.
  state.barrelFront = eng::newImageRect(nullptr, "barrel-front.png", 100, 116);
  state.barrelFront->x = state.barrelBack->x;
  state.barrelFront->y = state.barrelBack->y;
  state.barrelFront->name = "barrel";
  state.barrelFront->alpha = 0.5;
  scene.group().insert(state.barrelFront);

  state.uprightStand = eng::newImage(scene.engine(), nullptr, "stand-1.png", 665, 180);
  range::makeStand(physics, scene.group(), state.uprightStand);
  state.uprightStand->rotation = -90;  // the body follows at the next step
}

LauncherParams barrelShotParams() {
  LauncherParams p;
  p.object = taggedCanObject();
  p.periodMs = kBarrelPeriodMs;
  p.launchAtBuild = true;
  return p;
}

eng::DisplayPtr barrelLaunchStep(range::RangeScene& scene, const BarrelShotState& state) {
  auto can = placeLaunchObject(scene, state.launcher.params().object, kW / 2, kH);
  scene.engine().physics().bodyOf(can.get()).setLinearVelocity(0, -kBarrelLaunchSpeed);
  scene.engine().audio().play(scene.launchSound(), 0);
  if (state.barrelFront) scene.group().toFront(state.barrelFront.get());
  raiseMenuAndBars(scene);
  return can;
}

std::unique_ptr<eng::Scene> makeBarrelShot(range::RangeContext ctx) {
  auto state = std::make_shared<BarrelShotState>();
  const BarrelShotState* st = state.get();
  state->launcher = TossLauncher(barrelShotParams(), [st](range::RangeScene& scene, const LauncherParams&) {
    return barrelLaunchStep(scene, *st);
  });
  auto slots = tossSlots(state);
  slots.extraObjects = [state](range::RangeScene& scene) { buildBarrel(scene, *state); };
  slots.collisionHookUp = [state](range::RangeScene& scene) {
    scene.attachStandHandler(state->uprightStand.get());
    scene.attachStandHandler(state->barrelBack.get());
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), state);
}

}  // namespace toss
