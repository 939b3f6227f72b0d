// The engine: the services a scene talks to, and the frame loop that drives them.
//
// Order of work inside one frame (the clock has already moved on by one frame):
//   1. input: queued touches and keys, in arrival order; then alert answers
//   2. timers that fell due, in due order
//   3. tweens
//   4. per-frame listeners, in order of registration
//   5. the physics step (collision listeners run inside it; removals after it)
//   6. drawing (by the window, or by a screenshot on request)
// The clock is real in a window and virtual in headless runs, where advance(ms)
// runs exactly the frames that fit into that much time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "alerts.h"
#include "audio.h"
#include "background.h"
#include "content_area.h"
#include "device.h"
#include "display.h"
#include "fonts.h"
#include "input.h"
#include "listeners.h"
#include "random.h"
#include "scene_manager.h"
#include "timers.h"
#include "tweens.h"
#include "widgets.h"

namespace eng {

class Physics;
class Particles;
class AlertView;

struct FrameEvent {
  double timeMs = 0;
  double dtMs = 0;
  long frame = 0;
};

struct EngineOptions {
  bool headless = true;
  Device device;
  std::string assetsDir;    // holds images/ and sounds/
  std::string windowTitle;  // the game's name on its window
  // What the engine's own views (alerts, ad placeholders) write in; empty: a bold
  // sans-serif.
  std::string defaultFont;
  // The look of the Close button on an ad's placeholder: images, size, label, its
  // size and colour. The engine gives it its id, the default font and its action.
  ButtonSpec closeButton;
  // Families that this engine's fonts replace, when they are missing, with one of
  // their width (the game's fonts are laid out for their own width).
  std::vector<FontStandIn> fontStandIns;
  // Set: this engine's random numbers start from it, so a run can be repeated.
  std::optional<uint64_t> seed;
  // Read the font configuration on a thread while the engine and the game start
  // (fonts.h: FontWarmUp). Only once whatever may fork at start-up has started:
  // the runner sets it after SDL's video.
  bool warmUpFonts = false;
};

// A script command a service adds beside the built-in ones (script.h); returns an
// error message, or "" when it worked. args[0] is the command's name.
using ScriptCommand = std::function<std::string(const std::vector<std::string>& args)>;

class Engine {
 public:
  static constexpr double kFrameRate = 60;
  static constexpr double kFrameMs = 1000.0 / kFrameRate;

  explicit Engine(EngineOptions opts);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- clock and frames ---
  double now() const { return now_; }
  long frameCount() const { return frame_; }
  // Runs one frame of kFrameMs.
  void runFrame();
  // Runs every frame that fits into ms more of virtual time.
  void advance(double ms);

  using FrameFn = std::function<void(const FrameEvent&)>;
  ListenerHandle onFrame(FrameFn fn) { return frameListeners_.add(std::move(fn)); }
  size_t frameListenerCount() const { return frameListeners_.size(); }

  // --- input, queued until the next frame ---
  void queueTouch(int id, TouchPhase phase, double x, double y);
  void queueKey(const std::string& name, KeyPhase phase);

  // --- services ---
  const EngineOptions& options() const { return opts_; }
  bool headless() const { return opts_.headless; }
  const std::string& defaultFont() const { return opts_.defaultFont; }
  Device& device() { return opts_.device; }
  ContentArea& content() { return content_; }
  // The top of the display tree; content coordinates.
  Group& stage() { return *stage_; }
  const GroupPtr& stagePtr() const { return stage_; }
  // Modal layer drawn above the stage (alerts, ad placeholders). While it shows
  // anything, touches go to it alone; it is not part of the dumped tree.
  Group& overlay() { return *overlay_; }
  bool modalShowing() const;
  TimerQueue& timers() { return timers_; }
  TweenSet& tweens() { return tweens_; }
  TouchRouter& touches() { return touches_; }
  KeyRouter& keys() { return keys_; }
  Audio& audio() { return audio_; }
  Alerts& alerts() { return alerts_; }
  SceneManager& scenes() { return *scenes_; }
  Physics& physics() { return *physics_; }
  Particles& particles() { return *particles_; }
  // Every random number of this engine and of the game on it.
  Random& random() { return random_; }
  // Natural sizes of images and extents of text: with an asset folder, from its
  // image files and this engine's fonts; without one, roughMeasure(). A test may
  // put its own in place; texts made before measure with it from then on.
  Measure& measure() { return *measure_; }
  const std::shared_ptr<Measure>& sharedMeasure() const { return measure_; }
  Fonts& fonts() { return *fonts_; }

  // The game's "full garbage collection": drops cached textures and sounds that
  // nothing uses any more: each listener, in order of registration.
  void collectGarbage();
  ListenerHandle onGarbage(std::function<void()> fn) { return garbageListeners_.add(std::move(fn)); }
  int garbageCollections() const { return gcCount_; }

  // The threads of this engine's services, and the scope in which none runs
  // (background.h).
  BackgroundWork& background() { return background_; }

  // Image files (names under images/) that will be drawn soon, such as the next
  // scene's: a window decodes them ahead; headless runs draw nothing and ignore it.
  void imagesSoon(const std::vector<std::string>& files) { soonListeners_.call(files); }
  using ImagesFn = std::function<void(const std::vector<std::string>&)>;
  ListenerHandle onImagesSoon(ImagesFn fn) { return soonListeners_.add(std::move(fn)); }

  // What a back end keeps for this engine (the off-screen renderer screenshots
  // draw with): one T, made from the engine on first use, dropped with the engine
  // while its services still exist.
  template <typename T>
  T& backEnd() {
    auto& slot = backEnds_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }

  // --- script commands of this engine's services (`ad close`, ...) ---
  // Adding a name again replaces the command; dropping the handle removes it.
  ListenerHandle addScriptCommand(const std::string& name, ScriptCommand fn);
  // Null when no service added that name.
  const ScriptCommand* scriptCommand(const std::string& name) const;

  // --- state dump ---
  // Each service adds a section; see dump.h for the schema.
  void addDumpSection(const std::string& key, std::function<nlohmann::json()> fn);
  nlohmann::json dump();

  // Paths of assets.
  std::string imagePath(const std::string& file) const;
  std::string soundDir() const;

 private:
  struct QueuedInput {
    bool isKey;
    TouchEvent touch;
    KeyEvent key;
  };

  EngineOptions opts_;
  // Before every service that registers with it.
  BackgroundWork background_;
  // Starts first, so that it overlaps all that follows.
  std::unique_ptr<FontWarmUp> fontWarmUp_;
  ContentArea content_;
  // Shared with what measures after the engine is gone (a text kept by a test).
  std::shared_ptr<Fonts> fonts_;
  std::shared_ptr<Measure> measure_;
  double now_ = 0;
  long frame_ = 0;
  double target_ = 0;
  std::vector<QueuedInput> input_;
  Random random_;
  int gcCount_ = 0;
  ListenerList<std::function<void()>> garbageListeners_;
  ListenerList<ImagesFn> soonListeners_;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumpSections_;
  struct Command {
    int id;
    ScriptCommand fn;
  };
  std::map<std::string, Command> commands_;
  int nextCommandId_ = 0;
  // Lets a command's handle outlive the engine.
  std::shared_ptr<bool> commandsAlive_ = std::make_shared<bool>(true);

  // Members go in reverse order. The services come first, so they outlive
  // everything below that holds callbacks: whatever a dropped timer, tween or
  // listener lets go of (a display object with a body, a sound) still finds them.
  Audio audio_;
  GroupPtr stage_;
  GroupPtr overlay_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Particles> particles_;  // its layer lives in the stage
  std::unique_ptr<AlertView> alertView_;
  std::map<std::type_index, std::shared_ptr<void>> backEnds_;  // screenshots' renderer, ...
  Alerts alerts_;                                              // holds the answer callbacks
  TimerQueue timers_;
  TweenSet tweens_;
  TouchRouter touches_;
  KeyRouter keys_;
  ListenerList<FrameFn> frameListeners_;
  // Last, so it goes first: a scene change in progress finishes, and every scene's
  // tear-down runs, while all of the above still exist.
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace eng
