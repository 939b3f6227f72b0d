// Setup 9: two steering wheels turning on invisible pins; a bullet that strikes a
// wheel sets it spinning and vanishes.
#pragma once

#include <array>
#include <memory>

#include "engine/display.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_context.h"

namespace setups {

struct WheelPlan {
  const char* image;
  double size;  // drawn size x size
  double cx, cy;
  const char* entry;  // shape-table body name
};

inline constexpr double kWheelAngularDamping = 0.3;
inline constexpr double kPinDisplayRadius = 24;
inline constexpr double kPinBodyRadius = 12;
extern const std::array<WheelPlan, 2> kSetup9Wheels;

struct Setup9State {
  std::array<eng::DisplayPtr, 2> wheels, pins;
};

std::unique_ptr<eng::Scene> makeSetup9(range::RangeContext ctx);

}  // namespace setups
