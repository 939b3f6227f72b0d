// Setup 15: Setup 14's closed box with six balloons at random places, drawn anew
// on every entry.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_context.h"
#include "scenes/setups/box_walls.h"

namespace setups {

// The whole number nearest to low + |(high - low) * r|, r a fresh uniform draw in
// [0, 1) from the engine's generator.
long roundedRandomInRange(eng::Random& random, double low, double high);

inline constexpr int kSetup15Balloons = 6;
inline constexpr double kSetup15MinX = 300, kSetup15MaxX = 900, kSetup15MinY = 100, kSetup15MaxY = 500;

struct Setup15State {
  BoxWalls box;
  std::vector<eng::DisplayPtr> balloons;
};

std::unique_ptr<eng::Scene> makeSetup15(range::RangeContext ctx);

}  // namespace setups
