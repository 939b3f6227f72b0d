// The toss launcher: a repeating launch timer whose every firing throws one target
// up into the play area from just below the content's bottom edge.
//
// Every toss mode keeps its launcher in its state (a member named `launcher`; Can
// Toss, with nothing else, has the launcher as its state) and fills the slots with
// tossSlots(state), so the scene owns the launcher through the state. What a launch
// needs of the mode (a listener, Barrel Shot's step) takes the scene and the state
// by reference: both outlive every launch and every contact, and nothing of the
// state points back at it, so nothing holds itself alive.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/timers.h"
#include "scenes/range/range_scene.h"

namespace toss {

// low + |(high - low) * r| with r a fresh uniform real in [0, 1), from the engine's
// generator.
double randomInRange(eng::Random& random, double low, double high);

// A launch's left edge: a whole number drawn between a third and two thirds of the
// content width (the bounds cut towards zero first, so 341 to 682).
double launchLeft(eng::Random& random);

// Bomb Toss and Balloon Toss put the floor wall this far below the physical bottom
// edge (the range scene: 100), so their taller targets start clear of it.
inline constexpr double kDeepFloor = 200;

struct SpeedBounds {
  double low = 0, high = 0;
};

// What one launch makes.
struct LaunchObject {
  std::string image;   // drawn at its natural size
  eng::BodySpec body;  // dynamic; fixtures over the image's rectangle or from the shape table
  // Tags; an empty one stays unset.
  std::string type, name;
  // The object's own collision listener; empty for none.
  eng::CollisionFn listener;
};

// The soda can that Can Toss and the counted tosses throw (the range scene's can material).
LaunchObject canObject();
// The same can tagged name and type "can" (the counted tosses and Barrel Shot).
LaunchObject taggedCanObject();

struct LauncherParams {
  LaunchObject object;
  SpeedBounds vertical{300, 500};     // upward speed, units per second
  SpeedBounds horizontal{-100, 100};  // sideways speed, units per second
  SpeedBounds spin{10, 50};           // size of the spin, degrees per second; the sign is drawn apart
  double periodMs = 2000;             // before the first launch and between launches
  int repeatCount = 0;                // 0: without end
  bool launchAtBuild = false;         // one launch during the build as well (Barrel Shot)
};

// Steps 1-3 of a launch: the image with its top-left corner at (left, top), its
// body, its tags, on top of the scene group.
eng::DisplayPtr placeLaunchObject(range::RangeScene& scene, const LaunchObject& object, double left,
                                  double top);

// One launch step: five draws (left edge, upward speed, sideways speed, spin size,
// spin sign), the listener, the launch sound, then the menu and bars raised.
eng::DisplayPtr launchStep(range::RangeScene& scene, const LauncherParams& params);

using LaunchStep = std::function<eng::DisplayPtr(range::RangeScene&, const LauncherParams&)>;

class TossLauncher {
 public:
  TossLauncher() = default;
  // A mode with a launch of its own (Barrel Shot) hands in its step.
  explicit TossLauncher(LauncherParams params, LaunchStep step = launchStep)
      : params_(std::move(params)), step_(std::move(step)) {}

  // In the scene's target block: the launch at build, if any, then the launch timer.
  void build(range::RangeScene& scene);
  // The clean step: cancels the launch timer (a finished one: nothing) and drops it.
  void clean() { timer_.cancel(); }

  const LauncherParams& params() const { return params_; }
  // What needs the built scene (a shape-table body, a listener) is set here before build().
  LauncherParams& params() { return params_; }
  const eng::TimerHandle& timer() const { return timer_; }

 private:
  LauncherParams params_;
  LaunchStep step_ = launchStep;
  eng::TimerHandle timer_;
};

// The slots every toss mode shares: no stand handler hooked anywhere, the target
// block building the launcher, and its clean step right after the frame and touch
// handlers go. A mode that builds more in its target block builds the launcher last.
range::RangeSlots tossSlots(std::shared_ptr<TossLauncher> launcher);
// The same for a mode's state holding its launcher; the slots share the state.
template <typename State>
range::RangeSlots tossSlots(const std::shared_ptr<State>& state) {
  return tossSlots(std::shared_ptr<TossLauncher>(state, &state->launcher));
}

}  // namespace toss
