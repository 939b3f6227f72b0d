// Setup 9: two steering wheels turning on invisible pins; a bullet that strikes a
// wheel sets it spinning and vanishes.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "scenes/range/range_scene.h"

namespace setups {

struct WheelPlan {
  const char* image;
  double size;  // drawn size x size
  double cx, cy;
  const char* entry;  // shape-table body name
};

class Setup9Scene : public range::RangeScene {
 public:
  static constexpr double kAngularDamping = 0.3;
  static constexpr double kPinDisplayRadius = 24;
  static constexpr double kPinBodyRadius = 12;
  static const WheelPlan kWheels[2];

  explicit Setup9Scene(range::RangeContext ctx);

  const eng::DisplayPtr& wheel(int i) const { return wheels_[i]; }
  const eng::DisplayPtr& pin(int i) const { return pins_[i]; }

 private:
  static range::RangeSlots slots(Setup9Scene* self);
  void buildTargets();

  eng::DisplayPtr wheels_[2], pins_[2];
};

std::unique_ptr<eng::Scene> makeSetup9(range::RangeContext ctx);

}  // namespace setups
