// The play scenes, one row each: the scene's name, the loading scene that leads to
// it, its title, whether it is a toss mode, its button in the tab menu, the factory
// that builds it and the images its first frames draw. The tab menu, the loading
// scenes and the app's scene registry all read this one table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "scenes/range/range_context.h"

namespace play {

// Builds a fresh play scene for each entry; the context carries the row's title
// and menu copy.
using PlaySceneFactory = std::function<std::unique_ptr<eng::Scene>(range::RangeContext)>;

// A scene button of the tab menu: its id, label and top-left corner in the menu group.
struct MenuButton {
  const char* id;
  const char* label;
  double x, y;
};

struct PlayScene {
  const char* name;
  const char* loadingScene;
  const char* title;  // the title label's text
  bool tossMode;      // the toss modes follow the setups, below the menu's divider
  MenuButton button;
  // Empty when the row names a layout that does not exist: such a row is never
  // registered, so entering it stays where the game is.
  PlaySceneFactory make;
  // Beside those of every range scene (sceneImages adds them).
  std::vector<std::string> images;

  // A fresh scene of this row, ctx completed with the row's title and copy.
  std::unique_ptr<eng::Scene> build(range::RangeContext ctx) const;
};

// The 24, in the tab menu's order.
const std::vector<PlayScene>& playScenes();
// The row of a play scene, or null.
const PlayScene* findPlayScene(const std::string& name);
// The image files a play scene draws when it starts and at its first shot: what
// its loading scene has decoded ahead.
std::vector<std::string> sceneImages(const PlayScene& row);

// Adds every play scene to a scene manager, each built with ctx.
void addPlayScenes(eng::SceneManager& scenes, const range::RangeContext& ctx);

}  // namespace play
