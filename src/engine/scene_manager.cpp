// Scene changes with a crossfade or none.
#include "scene_manager.h"

#include "log.h"

namespace eng {

SceneManager::SceneManager(TimerQueue& timers, TweenSet& tweens)
    : timers_(timers), tweens_(tweens), view_(newGroup(nullptr)) {}

SceneManager::~SceneManager() {
  tearDownTimer_.detach();
  fade_.detach();
}

void SceneManager::add(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

void SceneManager::tearDown(std::unique_ptr<Scene> scene, GroupPtr group) {
  if (scene) scene->clean();
  if (group) group->removeSelf();
}

bool SceneManager::go(const std::string& name, Transition t) {
  if (changing_) return false;
  auto f = factories_.find(name);
  if (f == factories_.end()) {
    console().line("scene manager: no scene named \"" + name + "\"; staying where we are");
    return false;
  }
  requested_ = name;
  auto outgoing = std::move(current_);
  auto outgoingGroup = std::move(currentGroup_);

  if (t == Transition::None || !outgoing) {
    tearDown(std::move(outgoing), std::move(outgoingGroup));
    current_ = f->second();
    currentGroup_ = current_->create();
    if (currentGroup_) {
      currentGroup_->alpha = 1;
      view_->insert(currentGroup_);
    }
    return true;
  }

  changing_ = true;
  current_ = f->second();
  currentGroup_ = current_->create();
  if (currentGroup_) {
    currentGroup_->alpha = 0;
    view_->insert(currentGroup_);
    TweenSpec fade;
    fade.timeMs = kFadeMs;
    fade.alpha = 1.0;
    fade_ = tweens_.to(currentGroup_, fade);
  }
  // Shared so the timer's function object stays copyable.
  auto pending = std::make_shared<std::pair<std::unique_ptr<Scene>, GroupPtr>>(
      std::move(outgoing), std::move(outgoingGroup));
  tearDownTimer_ = timers_.after(kTearDownMs, [this, pending] {
    tearDown(std::move(pending->first), std::move(pending->second));
    changing_ = false;
  });
  return true;
}

}  // namespace eng
