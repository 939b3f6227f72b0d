// Scenes by name. Every entry builds a fresh scene object from its factory.
//
// Crossfade timing, all on the engine clock:
//   0 ms    the incoming scene is built and put above the outgoing one at opacity 0
//   0-400   the incoming scene fades in
//   450 ms  the outgoing scene's clean() runs, then its group is removed and the
//           scene object dropped; only then may another change start
// A change requested while one is in progress is ignored. A change with no effect
// cleans the outgoing scene, then builds and shows the incoming one at once.
// Destroying the manager finishes a change in progress (the outgoing scene's
// clean runs then), then drops the current scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "display.h"
#include "timers.h"
#include "tweens.h"

namespace eng {

class Scene {
 public:
  virtual ~Scene() = default;
  // The scene's `new`: builds the scene and returns its scene group.
  virtual GroupPtr create() = 0;
  // Releases what the scene acquired.
  virtual void clean() = 0;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

enum class Transition { None, Crossfade };

class SceneManager {
 public:
  static constexpr double kFadeMs = 400;
  static constexpr double kTearDownMs = 450;

  SceneManager(TimerQueue& timers, TweenSet& tweens);
  ~SceneManager();
  // What destruction does, for an owner that must see it happen before it lets
  // go of what the scenes reach: finishes a change in progress, drops the scene.
  void close();

  void add(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const { return factories_.count(name) != 0; }

  // Returns false when the change was refused (unknown name, or a change running).
  bool go(const std::string& name, Transition t = Transition::Crossfade);

  // The group that holds the scenes; the app puts it into its root group.
  const GroupPtr& view() const { return view_; }
  // The scene most recently asked for (from the moment its change begins).
  std::optional<std::string> requested() const { return requested_; }
  bool changing() const { return changing_; }
  Scene* current() const { return current_.get(); }

 private:
  void tearDown(std::unique_ptr<Scene> scene, GroupPtr group);
  void finishChange();

  TimerQueue& timers_;
  TweenSet& tweens_;
  std::map<std::string, SceneFactory> factories_;
  GroupPtr view_;
  std::unique_ptr<Scene> current_;
  GroupPtr currentGroup_;
  // The scene on its way out, kept here rather than in the tear-down timer so
  // that it never outlives the manager.
  std::unique_ptr<Scene> outgoing_;
  GroupPtr outgoingGroup_;
  std::optional<std::string> requested_;
  bool changing_ = false;
  TimerHandle tearDownTimer_;
  TweenHandle fade_;
};

}  // namespace eng
