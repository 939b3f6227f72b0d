// Bomb Toss: the toss launcher throwing bombs, and the rule that sets them off.
#include "scenes/toss/bomb_toss.h"

#include "scenes/range/range_bodies.h"

namespace toss {

eng::CollisionFn thrownBombHandler(std::shared_ptr<BombTossState> state) {
  return [state](const eng::CollisionEvent& ev) {
    if (ev.phase != eng::CollisionPhase::Began || !ev.other || !range::isBullet(*ev.other)) return;
    const eng::DisplayPtr& bomb = ev.self;
    // A bomb goes off once, even when two bullets reach it in one step.
    if (!bomb || bomb->removed()) return;
    auto* image = dynamic_cast<const eng::SizedObject*>(bomb.get());
    if (state->explosion && image)
      state->explosion->newExplosion(bomb->x, bomb->y, setups::explosionSizeFor(*image));
    if (state->engine) state->engine->audio().play(state->explosionSound, 0);
    bomb->removeSelf();
    if (!ev.other->removed()) ev.other->removeSelf();
  };
}

LauncherParams bombTossParams(std::shared_ptr<BombTossState> state) {
  LauncherParams p;
  p.object = canObject();  // the can's material on the bomb's rectangle, and no tags
  p.object.image = setups::kBombImage;
  p.object.listener = thrownBombHandler(std::move(state));
  p.vertical = {320, 520};
  return p;
}

std::unique_ptr<eng::Scene> makeBombToss(range::RangeContext ctx) {
  auto state = std::make_shared<BombTossState>();
  auto launcher = std::make_shared<TossLauncher>(bombTossParams(state));
  auto slots = tossSlots(launcher);
  slots.floorDepth = kDeepFloor;
  slots.extraSounds = [state](range::RangeScene& scene) {
    state->engine = &scene.engine();
    state->explosionSound = scene.loadSound(setups::kExplosionSound);
  };
  slots.targets = [state, launcher](range::RangeScene& scene) {
    state->explosion = std::make_shared<setups::ExplosionFactory>(scene, "explosion1");
    launcher->build(scene);
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), state);
}

}  // namespace toss
