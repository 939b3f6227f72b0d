// Shared set-up of the range benchmarks: a headless engine with the play scenes,
// the scripted play (a shot every 100 ms) and percentiles.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runner.h"
#include "scenes/play_scenes.h"
#include "scenes/range/range_scene.h"

namespace range_bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Setup 1, the first row of the play-scene table.
inline const char* setup1() { return play::playScenes().front().name; }

// The row of the play scene whose menu button says label ("Setup 16", "Balloon Toss", ...).
inline const play::PlayScene& rowLabelled(const std::string& label) {
  for (const auto& row : play::playScenes())
    if (label == row.button.label) return row;
  std::fprintf(stderr, "no play scene labelled %s\n", label.c_str());
  std::exit(2);
}
inline const char* sceneLabelled(const std::string& label) { return rowLabelled(label).name; }

// The options the game itself runs with on Linux, the console quiet.
inline eng::EngineOptions gameOptions() {
  eng::console().setEcho(false);
  eng::EngineOptions o;
  o.assetsDir = eng::findAssets(app::gameInfo(), "");
  o.device.platformName = "Linux";
  app::useGameNames(o);
  return o;
}

// Runs both sides of a pair, the one that goes first swapping each time, so that
// neither always finds the caches warm or the machine quiet.
template <typename Ours, typename Base>
void inTurn(bool& oursFirst, Ours ours, Base base) {
  if (oursFirst) {
    ours();
    base();
  } else {
    base();
    ours();
  }
  oursFirst = !oursFirst;
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// A headless engine with every play scene registered and the scene view on the stage.
class World {
 public:
  World() : engine(options()) {
    eng::console().setEcho(false);
    engine.stage().insert(engine.scenes().view());
    range::RangeContext ctx;
    ctx.engine = &engine;
    play::addPlayScenes(engine.scenes(), ctx);
  }

  static eng::EngineOptions options() {
    eng::EngineOptions o;
    o.assetsDir = eng::findAssets(app::gameInfo(), "");
    return o;
  }

  eng::Engine engine;
};

// Drives the play: one touch every 100 ms, sweeping the height of the stacks.
class ShotScript {
 public:
  static constexpr double kPeriodMs = 100;

  explicit ShotScript(double startMs) : nextShot_(startMs + kPeriodMs) {}

  // Queues this frame's touch phases, if any.
  void before(eng::Engine& e) {
    if (e.now() + eng::Engine::kFrameMs >= nextShot_) {
      double y = 100 + static_cast<double>((shots_ * 37) % 300);
      e.queueTouch(shots_ + 1, eng::TouchPhase::Began, 20, y);
      lastY_ = y;
      ++shots_;
      nextShot_ += kPeriodMs;
      release_ = true;
    } else if (release_) {
      e.queueTouch(shots_, eng::TouchPhase::Ended, 20, lastY_);
      release_ = false;
    }
  }
  int shots() const { return shots_; }

 private:
  double nextShot_;
  double lastY_ = 0;
  int shots_ = 0;
  bool release_ = false;
};

}  // namespace range_bench
