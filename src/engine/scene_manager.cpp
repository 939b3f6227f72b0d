// Scene changes with a crossfade or none.
#include "scene_manager.h"

#include "log.h"

namespace eng {

SceneManager::SceneManager(TimerQueue& timers, TweenSet& tweens)
    : timers_(timers), tweens_(tweens), view_(newGroup(nullptr)) {}

SceneManager::~SceneManager() { close(); }

void SceneManager::close() {
  fade_.cancel();
  // A change still in progress ends here, while the services its clean() reaches
  // are still there; the timer would only fire into a manager that is gone.
  if (changing_) finishChange();
  current_.reset();
}

void SceneManager::add(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

void SceneManager::tearDown(std::unique_ptr<Scene> scene, GroupPtr group) {
  if (scene) scene->clean();
  if (group) group->removeSelf();
}

void SceneManager::finishChange() {
  tearDownTimer_.cancel();  // nothing when it is the timer that is firing
  tearDown(std::move(outgoing_), std::move(outgoingGroup_));
  changing_ = false;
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
  outgoing_ = std::move(outgoing);
  outgoingGroup_ = std::move(outgoingGroup);
  tearDownTimer_ = timers_.after(kTearDownMs, [this] { finishChange(); });
  return true;
}

}  // namespace eng
