// Every scene of the game by name, in one table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_manager.h"

namespace app {

class App;

// Builds a fresh scene of the app for each entry.
using AppSceneFactory = std::function<std::unique_ptr<eng::Scene>(App&)>;

struct SceneEntry {
  std::string name;
  AppSceneFactory make;
};

// The flow (main screen, the loading scenes, the play scenes, the more-games
// screen) and the spare modules.
const std::vector<SceneEntry>& sceneTable();

void registerScenes(App& app);

}  // namespace app
