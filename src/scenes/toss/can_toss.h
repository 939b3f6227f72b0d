// Can Toss: one soda can thrown up every 2000 ms without end; nothing is counted.
#pragma once

#include <memory>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/toss/toss_launcher.h"

namespace toss {

LauncherParams canTossParams();
std::unique_ptr<eng::Scene> makeCanToss(range::RangeContext ctx);

}  // namespace toss
