// The bomb setups' scene table: level10, level11 and level12, for the app's scene
// registry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"

namespace setups {

using RangeSceneFactory = std::function<std::unique_ptr<eng::Scene>(range::RangeContext)>;
using SceneTable = std::vector<std::pair<std::string, RangeSceneFactory>>;

// level10, level11, level12, in that order.
const SceneTable& bombSetupScenes();

// Adds every entry of the table to a scene manager, each with ctx.
void registerBombSetups(eng::SceneManager& scenes, const range::RangeContext& ctx);

}  // namespace setups
