// Engine services and the frame loop.
#include "engine.h"

#include <algorithm>

#include "alert_view.h"
#include "assets.h"
#include "log.h"
#include "particles.h"
#include "physics.h"

namespace eng {

Engine::Engine(EngineOptions opts)
    : opts_(std::move(opts)),
      fontWarmUp_(opts_.warmUpFonts ? std::make_unique<FontWarmUp>(background_) : nullptr),
      content_(opts_.device.pixelWidth, opts_.device.pixelHeight),
      fonts_(std::make_shared<Fonts>(opts_.fontStandIns)),
      measure_(std::make_shared<Measure>(
          opts_.assetsDir.empty() ? roughMeasure() : fileMeasure(opts_.assetsDir + "/images", fonts_))),
      random_(opts_.seed ? Random(*opts_.seed) : Random()),
      stage_(newGroup(nullptr)),
      overlay_(newGroup(nullptr)) {
  physics_ = std::make_unique<Physics>(*this);
  particles_ = std::make_unique<Particles>(*this);
  scenes_ = std::make_unique<SceneManager>(timers_, tweens_);
  alertView_ = std::make_unique<AlertView>(*this);
  audio_.setSoundDir(soundDir());
}

Engine::~Engine() {
  // The member order does the rest (see engine.h).
  scenes_.reset();
}

void Engine::runFrame() {
  ++frame_;
  double dt = kFrameMs;
  // Computed from the frame count, not by adding dt, so rounding errors don't pile up: frame 3 is
  // at 50 ms.
  now_ = static_cast<double>(frame_) * 1000.0 / kFrameRate;  // exact at whole milliseconds
  target_ = std::max(target_, now_);                         // frames run directly count towards advance()
  timers_.setNow(now_);
  tweens_.setNow(now_);

  // Input queued by a handler lands in the emptied input_ and waits for the next frame, leaving
  // this loop undisturbed.
  auto batch = std::move(input_);
  input_.clear();
  for (auto& in : batch) {
    if (in.isKey)
      keys_.dispatch(in.key);
    else
      touches_.dispatch(in.touch, modalShowing() ? *overlay_ : *stage_);
  }
  alerts_.deliver();
  alertView_->sync();
  timers_.runDue(now_);
  tweens_.update(now_);
  frameListeners_.call(FrameEvent{now_, dt, frame_});
  physics_->step(dt / 1000.0);
}

bool Engine::modalShowing() const {
  for (auto& c : overlay_->children())
    if (c->visible) return true;
  return false;
}

// Time short of a frame stays in target_ for later calls: five calls of advance(10) run three
// frames in all.
void Engine::advance(double ms) {
  target_ += ms;
  // Frame k runs at k * kFrameMs; the tolerance keeps 450 ms at 27 frames.
  while (static_cast<double>(frame_ + 1) * 1000.0 / kFrameRate <= target_ + kClockToleranceMs) runFrame();
}

void Engine::queueTouch(int id, TouchPhase phase, double x, double y) {
  QueuedInput q{false, {}, {}};
  q.touch.id = id;
  q.touch.phase = phase;
  q.touch.x = x;
  q.touch.y = y;
  input_.push_back(q);
}

void Engine::queueKey(const std::string& name, KeyPhase phase) {
  QueuedInput q{true, {}, {name, phase}};
  input_.push_back(q);
}

void Engine::collectGarbage() {
  ++gcCount_;
  garbageListeners_.call();
}

// A key registered again keeps its place and gets the new function.
void Engine::addDumpSection(const std::string& key, std::function<nlohmann::json()> fn) {
  for (auto& s : dumpSections_)
    if (s.first == key) {
      s.second = std::move(fn);
      return;
    }
  dumpSections_.push_back({key, std::move(fn)});
}

ListenerHandle Engine::addScriptCommand(const std::string& name, ScriptCommand fn) {
  // A fresh id ties each handle to its own registration: after a name is added as 1 and again as
  // 2, dropping the first handle removes nothing.
  int id = ++nextCommandId_;
  commands_[name] = {id, std::move(fn)};
  // Expires with the engine, so a handle dropped later returns before touching this.
  std::weak_ptr<bool> alive = commandsAlive_;
  return ListenerHandle([this, name, id, alive] {
    if (!alive.lock()) return;
    // A later command of the same name stays.
    if (auto it = commands_.find(name); it != commands_.end() && it->second.id == id) commands_.erase(it);
  });
}

// The pointer leads into commands_, so it is good only until that command is removed.
const ScriptCommand* Engine::scriptCommand(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second.fn;
}

std::string Engine::imagePath(const std::string& file) const {
  return opts_.assetsDir.empty() ? file : opts_.assetsDir + "/images/" + file;
}

std::string Engine::soundDir() const {
  return opts_.assetsDir.empty() ? std::string("sounds") : opts_.assetsDir + "/sounds";
}

}  // namespace eng
