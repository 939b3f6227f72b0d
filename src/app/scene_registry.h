// Every scene the app can enter by name, as the scene manager registers them.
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

// The main screen, a loading scene per play scene, the play scenes themselves
// (rows of play::playScenes()), the more-games screen and the spare modules.
const std::vector<SceneEntry>& sceneTable();

// Adds every row of sceneTable() to the app's scene manager.
void registerScenes(App& app);

}  // namespace app
