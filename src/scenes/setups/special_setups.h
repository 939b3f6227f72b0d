// The scene table of Setups 9 and 13 to 16, for the app's scene registry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/setup13.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/setup15.h"
#include "scenes/setups/setup16.h"
#include "scenes/setups/setup9.h"

namespace setups {

using SceneFactory = std::function<std::unique_ptr<eng::Scene>(range::RangeContext)>;
using SceneTable = std::vector<std::pair<std::string, SceneFactory>>;

// The table is a function-local static: the first call builds it and later calls return that same
// object, so the reference stays good for the rest of the program.
inline const SceneTable& specialSetups() {
  static const SceneTable table = {
      {Setup9Scene::kName, makeSetup9},   {Setup13Scene::kName, makeSetup13}, {Setup14Scene::kName, makeSetup14},
      {Setup15Scene::kName, makeSetup15}, {Setup16Scene::kName, makeSetup16},
  };
  return table;
}

// Registers level9, level13, level14, level15 and level16.
inline void registerSpecialSetups(eng::SceneManager& scenes, const range::RangeContext& ctx) {
  // The factory is copied into the closure by an init-capture, since C++17 does not let a lambda
  // capture a structured binding by reference or value in portable form. The context is copied
  // too, so each scene made later starts from its own copy and the caller's may go.
  for (const auto& [name, make] : specialSetups())
    scenes.add(name, [ctx, make = make] { return make(ctx); });
}

}  // namespace setups
