// Every scene of the game by name, in one table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_manager.h"

namespace app {

class App;

struct SceneEntry {
  std::string name;
  std::function<std::unique_ptr<eng::Scene>(App&)> make;
};

// The flow (main screen, the 24 loading scenes, the more-games screen) and the spare
// modules. Play scenes are added to this table as they are built.
const std::vector<SceneEntry>& sceneTable();

void registerScenes(App& app);

}  // namespace app
