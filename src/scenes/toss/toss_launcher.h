// The toss launcher: a repeating launch timer whose every firing throws one target
// up into the play area from just below the content's bottom edge.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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

struct LauncherParams {
  LaunchObject object;
  SpeedBounds vertical{300, 500};     // upward speed, units per second
  SpeedBounds horizontal{-100, 100};  // sideways speed, units per second
  SpeedBounds spin{10, 50};           // size of the spin, degrees per second; the sign is drawn apart
  double periodMs = 2000;             // before the first launch and between launches
  int repeatCount = 0;                // 0: without end
};

// The launch timer's handle, held from the scene's build to its clean.
class LaunchTimer {
 public:
  void start(eng::TimerQueue& timers, double periodMs, int repeatCount, std::function<void()> step);
  // The clean step: cancels the timer if the handle is held (a finished one does
  // nothing), then drops the handle.
  void clean();
  bool held() const { return handle_.has_value(); }
  bool pending() const { return handle_ && handle_->pending(); }

 private:
  std::optional<eng::TimerHandle> handle_;
};

// Steps 1-3 of a launch: the image with its top-left corner at (left, top), its
// body, its tags, on top of the scene group.
eng::DisplayPtr placeLaunchObject(range::RangeScene& scene, const LaunchObject& object, double left,
                                  double top);

// One launch step: five draws (left edge, upward speed, sideways speed, spin size,
// spin sign), the listener, the launch sound, then the menu and bars raised.
eng::DisplayPtr launchStep(range::RangeScene& scene, const LauncherParams& params);

class TossLauncher {
 public:
  explicit TossLauncher(LauncherParams params) : params_(std::move(params)) {}

  // In the scene's target block: starts the launch timer.
  void build(range::RangeScene& scene);
  void clean() { timer_.clean(); }

  const LauncherParams& params() const { return params_; }
  // A mode whose launch object needs the built scene (a shape-table body) sets it
  // here before build().
  LauncherParams& params() { return params_; }
  const LaunchTimer& timer() const { return timer_; }

 private:
  LauncherParams params_;
  LaunchTimer timer_;
};

// The slots every toss mode shares: its title, the toss modes' tab menu, no stand
// handler hooked anywhere, and the launcher's clean step right after the frame and
// touch handlers go.
range::RangeSlots tossSlots(std::string title, std::function<void()> launcherClean);
// The same, with the target block building this launcher.
range::RangeSlots tossSlots(std::string title, std::shared_ptr<TossLauncher> launcher);

}  // namespace toss
