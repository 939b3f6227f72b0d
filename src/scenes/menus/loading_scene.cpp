// The loading scene template and its table.
#include "scenes/menus/loading_scene.h"

#include "engine/widgets.h"
#include "scenes/fonts.h"
#include "scenes/play_scenes.h"

namespace menus {

// Provides the loading scenes: a table pairing each one's name with its play scene, and the scene
// that shows the wait. create() draws the screen, starts the timer that moves on to the target and
// then runs the pacing step if there is one; clean() cancels the timer.
const std::vector<LoadingEntry>& loadingScenes() {
  // Filled on the first call; later calls return the same table.
  static const std::vector<LoadingEntry> table = [] {
    std::vector<LoadingEntry> t;
    for (const auto& row : play::playScenes()) t.push_back({row.loadingScene, row.name});
    return t;
  }();
  return table;
}

LoadingScene::LoadingScene(eng::Engine& engine, std::string target, std::function<void()> pacingStep)
    : engine_(engine), target_(std::move(target)), pacingStep_(std::move(pacingStep)) {}

eng::GroupPtr LoadingScene::create() {
  auto group = eng::newGroup(nullptr);
  std::string font = scenes::fontFor(engine_.device().platformName);
  const double w = eng::ContentArea::kWidth, h = eng::ContentArea::kHeight;

  auto bricks = eng::newImageRect(group.get(), "bricks.png", 1024, 768);
  bricks->x = w / 2;
  bricks->y = h / 2;

  auto label = eng::newLabel(engine_, group.get(), "LOADING", 0, 0, w, 60, font, 44, {255, 255, 255, 255},
                             eng::Align::Center);
  label->x = 0;
  label->y = h / 2 - 50;

  eng::Engine& e = engine_;
  std::string target = target_;
  timer_ = e.timers().after(kWaitMs, [&e, target] { e.scenes().go(target, eng::Transition::Crossfade); });

  if (pacingStep_) pacingStep_();
  // The half second it stands is time to decode the play scene's pictures.
  if (const play::PlayScene* row = play::findPlayScene(target_)) engine_.imagesSoon(play::sceneImages(*row));
  return group;
}

void LoadingScene::clean() { timer_.cancel(); }

}  // namespace menus
