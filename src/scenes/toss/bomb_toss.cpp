// Bomb Toss: the toss launcher throwing bombs, and the rule that sets them off.
#include "scenes/toss/bomb_toss.h"

#include "scenes/range/range_bodies.h"

namespace toss {

eng::CollisionFn thrownBombHandler(range::RangeScene& scene, BombTossState& state) {
  return [&scene, &state](const eng::CollisionEvent& ev) {
    range::setOffOnce(ev, false, [&] {
      const eng::DisplayPtr& bomb = ev.self;
      auto* image = dynamic_cast<const eng::SizedObject*>(bomb.get());
      if (state.explosion && image)
        state.explosion->newExplosion(bomb->x, bomb->y, setups::explosionSizeFor(*image));
      scene.engine().audio().play(state.explosionSound, 0);
      bomb->removeSelf();
    });
  };
}

LauncherParams bombTossParams() {
  LauncherParams p;
  p.object = canObject();  // the can's material on the bomb's rectangle, and no tags
  p.object.image = setups::kBombImage;
  p.vertical = {320, 520};
  return p;
}

std::unique_ptr<eng::Scene> makeBombToss(range::RangeContext ctx) {
  auto state = std::make_shared<BombTossState>();
  state->launcher = TossLauncher(bombTossParams());
  auto slots = tossSlots(state);
  slots.floorDepth = kDeepFloor;
  slots.extraSounds = [state](range::RangeScene& scene) {
    state->explosionSound = scene.loadSound(setups::kExplosionSound);
  };
  slots.targets = [state](range::RangeScene& scene) {
    state->explosion = std::make_shared<setups::ExplosionFactory>(scene, "explosion1");
    state->launcher.params().object.listener = thrownBombHandler(scene, *state);
    state->launcher.build(scene);
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), state);
}

}  // namespace toss
