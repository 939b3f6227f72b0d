// Setup 10: three bombs on the stands of Setup 8. A bullet sets a bomb off: its
// explosion shows, the explosion sound plays, and the bomb and the bullet vanish;
// nothing is pushed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/explosion.h"

namespace setups {

struct Setup10Target {
  const char* image;
  double left, top;  // top-left corner
  const char* tag;   // stands: "popStand"; bombs: their name
};

// In build order: stand A, bomb 1, stand B, bomb 2, stand C, bomb 3.
const std::array<Setup10Target, 6>& setup10Targets();

// The one divider only this setup's tab menu has, across the third row of setup
// buttons, right after the vertical divider.
void addSetup10MenuDivider(eng::Group& menuGroup);

inline constexpr int kSetup10Bombs = 3;

struct Setup10State {
  std::array<ExplosionPtr, kSetup10Bombs> explosions;
  eng::SoundPtr explosionSound;
  std::vector<eng::DisplayPtr> bombs;  // a bomb that has gone off is removed
};

std::unique_ptr<eng::Scene> makeSetup10(range::RangeContext ctx);

}  // namespace setups
