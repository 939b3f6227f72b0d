// Bomb Toss: a bomb thrown up every 2000 ms without end; a bullet that touches one
// sets it off.
#pragma once

#include <memory>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/explosion.h"
#include "scenes/toss/toss_launcher.h"

namespace toss {

// What the thrown-bomb handler works with, filled in by the build, and the launcher.
struct BombTossState {
  setups::ExplosionPtr explosion;  // "explosion1"
  eng::SoundPtr explosionSound;
  TossLauncher launcher;
};

// A bullet's first contact: the blast where the bomb is now, the explosion sound,
// the bomb and then the bullet removed. Anything else does nothing.
eng::CollisionFn thrownBombHandler(range::RangeScene& scene, BombTossState& state);

// Without the listener, which needs the scene.
LauncherParams bombTossParams();
std::unique_ptr<eng::Scene> makeBombToss(range::RangeContext ctx);

}  // namespace toss
