// The loading scenes: one template, one entry per play scene. Each shows "LOADING"
// for 500 ms, counts one ad-pacing step and then crossfades to its play scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace menus {

struct LoadingEntry {
  std::string name;
  std::string target;  // the play scene
};

// In the order of the play-scene table.
const std::vector<LoadingEntry>& loadingScenes();

class LoadingScene : public eng::Scene {
 public:
  static constexpr double kWaitMs = 500;

  LoadingScene(eng::Engine& engine, std::string target, std::function<void()> pacingStep);

  eng::GroupPtr create() override;
  void clean() override;

  const std::string& target() const { return target_; }
  bool timerPending() const { return timer_.pending(); }

 private:
  eng::Engine& engine_;
  std::string target_;
  std::function<void()> pacingStep_;
  eng::TimerHandle timer_;
};

}  // namespace menus
