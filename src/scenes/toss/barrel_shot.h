// Barrel Shot: a barrel and an upright stand on the right, and one can at a time
// thrown straight up from the middle of the bottom edge, every 5300 ms.
#pragma once

#include <memory>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/toss/toss_launcher.h"

namespace toss {

inline constexpr double kBarrelPeriodMs = 5300;
inline constexpr double kBarrelLaunchSpeed = 450;  // straight up, units per second

// The scene's own objects, kept for the launch step's raise and the hook-up, and
// the launcher.
struct BarrelShotState {
  eng::DisplayPtr barrelBack, barrelFront, uprightStand;
  TossLauncher launcher;
};

// The launched can, the period and the launch at build; the step is barrelLaunchStep.
LauncherParams barrelShotParams();

// Barrel, front and upright stand, right after the title label.
void buildBarrel(range::RangeScene& scene, BarrelShotState& state);
// One launch: no random draw, no spin, no listener; the barrel front stays over the can.
eng::DisplayPtr barrelLaunchStep(range::RangeScene& scene, const BarrelShotState& state);

std::unique_ptr<eng::Scene> makeBarrelShot(range::RangeContext ctx);

}  // namespace toss
