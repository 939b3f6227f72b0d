// A headless game for tests: its own documents folder, a fixed measure, and
// ways to touch, wait and find things in the display tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/main.h"
#include "app/tcp_listener.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "support/temp_dir.h"

namespace testing_app {

// Natural sizes that the tests can rely on, whatever the art files hold.
inline eng::Measure testMeasure() {
  eng::Measure m = eng::roughMeasure();
  m.imageSize = [](const std::string& file) -> eng::Vec2 {
    if (file == "bricks.png") return {1100, 700};
    if (file == "plinkaroo-logo.png") return {600, 240};
    return {64, 32};
  };
  return m;
}

struct GameSetup {
  std::string platform = "Linux";
  int apiLevel = 0;
  int screenW = 1024, screenH = 600;
  std::string ads = "fill";
  std::string probeHost = "127.0.0.1";
  int probePort = closedPort();      // refuses, in tests that do not open a listener
  eng::Resolver probeResolver = {};  // empty: the system's lookup, for the numeric host above
  bool start = true;
  bool writeInBackground = false;  // as a window run saves
};

class Game {
 public:
  explicit Game(GameSetup s = {}) : setup_(std::move(s)) {
    eng::console().setEcho(false);
    makeEngine();
    if (setup_.start) startApp();
  }
  ~Game() {
    app.reset();
    engine.reset();
  }

  void startApp() {
    app::LaunchOptions launch;
    launch.adsMode = setup_.ads;
    launch.docsDir = docs.str();
    launch.probeHost = setup_.probeHost;
    launch.probePort = setup_.probePort;
    launch.probeResolver = setup_.probeResolver;
    launch.writeInBackground = setup_.writeInBackground;
    app = app::start(*engine, launch);
  }
  // Ends this run and starts the next one on the same documents folder.
  void restart() {
    app.reset();
    engine.reset();
    makeEngine();
    startApp();
  }

  void advance(double ms) { engine->advance(ms); }
  void frame() { engine->advance(eng::Engine::kFrameMs); }
  void touch(eng::TouchPhase phase, double x, double y, int id = 1) {
    engine->queueTouch(id, phase, x, y);
    frame();
  }
  void tap(double x, double y) {
    touch(eng::TouchPhase::Began, x, y);
    touch(eng::TouchPhase::Ended, x, y);
  }
  // Taps the centre of the shown object with this id: both phases in one frame, so a
  // sliding menu cannot move the button away in between.
  void tapId(const std::string& id) {
    auto* obj = find(id);
    ASSERT_NE(obj, nullptr) << id;
    tapObject(*obj);
  }
  void tapObject(const eng::DisplayObject& obj) {
    auto b = obj.contentBounds();
    double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    engine->queueTouch(1, eng::TouchPhase::Began, x, y);
    engine->queueTouch(1, eng::TouchPhase::Ended, x, y);
    frame();
  }

  eng::DisplayObject* find(const std::string& id) const { return findIn(engine->stage(), id); }
  static eng::DisplayObject* findIn(const eng::DisplayObject& node, const std::string& id) {
    if (node.id == id) return const_cast<eng::DisplayObject*>(&node);
    if (auto* g = dynamic_cast<const eng::Group*>(&node))
      for (auto& c : g->children())
        if (auto* hit = findIn(*c, id)) return hit;
    return nullptr;
  }

  std::string scene() const { return engine->scenes().requested().value_or(""); }
  nlohmann::json dump() { return engine->dump(); }
  int plays(const std::string& sound = "buttonpress.wav") const {
    auto& p = engine->audio().playCounts();
    auto it = p.find(sound);
    return it == p.end() ? 0 : it->second;
  }
  // Lines logged since the mark.
  size_t logMark() const { return eng::console().lines().size(); }
  int linesContaining(const std::string& part, size_t since = 0) const {
    int n = 0;
    auto& lines = eng::console().lines();
    for (size_t i = since; i < lines.size(); ++i) n += lines[i].find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  TempDir docs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<app::App> app;

 private:
  void makeEngine() {
    eng::EngineOptions opts;
    opts.headless = true;
    opts.device.platformName = setup_.platform;
    opts.device.apiLevel = setup_.apiLevel;
    opts.device.pixelWidth = setup_.screenW;
    opts.device.pixelHeight = setup_.screenH;
    app::useGameNames(opts);
    engine = std::make_unique<eng::Engine>(opts);
    engine->measure() = testMeasure();
  }
  GameSetup setup_;
};

}  // namespace testing_app
