// Setup 15: Setup 14's closed box with six balloons at random places, drawn anew
// on every entry.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/box_walls.h"

namespace setups {

// The whole number nearest to low + |(high - low) * r|, r a fresh uniform draw in
// [0, 1) from the game's one generator.
long roundedRandomInRange(double low, double high);

class Setup15Scene : public range::RangeScene {
 public:
  static constexpr int kBalloons = 6;
  static constexpr double kMinX = 300, kMaxX = 900, kMinY = 100, kMaxY = 500;

  explicit Setup15Scene(range::RangeContext ctx);

  const BoxWalls& box() const { return *box_; }
  const std::vector<eng::DisplayPtr>& balloons() const { return balloons_; }

 private:
  Setup15Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box);
  static range::RangeSlots slots(Setup15Scene* self, const std::shared_ptr<BoxWalls>& box);
  void buildBalloons();

  std::shared_ptr<BoxWalls> box_;
  std::vector<eng::DisplayPtr> balloons_;
};

std::unique_ptr<eng::Scene> makeSetup15(range::RangeContext ctx);

}  // namespace setups
