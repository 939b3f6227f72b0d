// The eight toss modes by scene name, for the app's scene table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"

namespace toss {

struct TossModeEntry {
  std::string name;  // "level1-can-toss" ...
  std::function<std::unique_ptr<eng::Scene>(range::RangeContext)> make;
};

// level1-can-toss, level1-toss25, level1-toss50, level1-toss75, level1-toss100,
// level1-bomb-toss, level1-balloon-toss, level1-barrel.
const std::vector<TossModeEntry>& tossModes();

// Adds every toss mode to a scene manager.
void registerTossModes(eng::SceneManager& scenes, range::RangeContext ctx);

}  // namespace toss
