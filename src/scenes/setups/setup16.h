// Setup 16: no gravity; six balloons float in the closed box around two static
// bombs whose blasts push whatever starts touching them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_context.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/box_walls.h"
#include "scenes/setups/explosion.h"

namespace setups {

struct BombPlan {
  double left, top;
  const char* tag;        // name and type
  const char* explosion;  // factory id
  const char* circle;     // blast circle's myName
};

inline constexpr double kSetup16CircleDisplayRadius = 280;
inline constexpr double kSetup16CircleBodyRadius = 120;
extern const std::array<eng::Vec2, 6> kSetup16BalloonCentres;
extern const std::array<BombPlan, 2> kSetup16Bombs;

struct Setup16State {
  BoxWalls box;
  eng::SoundPtr explosionSound;
  std::vector<eng::DisplayPtr> balloons, bombs;
  std::vector<ExplosionPtr> explosions;
  // Each bomb's blast state and circle slot, set at the hook-up.
  std::vector<BlastBombPtr> blasts;
};

std::unique_ptr<eng::Scene> makeSetup16(range::RangeContext ctx);

}  // namespace setups
