// The real game in a window on the real clock, fed a fixed seeded stream of
// clicks, for Setup 1, Setup 16, Balloon Toss and Toss 100: frames shown per
// second and draw + present times. Beside it the floor: the picture each frame
// shows drawn by a plain SDL program (picture_floor.h) in the same window, in
// quarter-second blocks that alternate with the game's own. Needs a display:
// scripts/bench runs it under xvfb-run.
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "app/main.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/runner.h"
#include "engine/window.h"
#include "range_bench_common.h"
#include "visible_items.h"

namespace {

using range_bench::Clock;
using range_bench::msSince;
using range_bench::percentile;

constexpr double kPlayMs = 6000;
constexpr long kBlockSteps = 15;  // a quarter of a second of frames, each side in turn

struct Timing {
  std::vector<double> drawPresent;
  double seconds = 0;
  double fps() const { return static_cast<double>(drawPresent.size()) / seconds; }
};

// Clicks on the play area, at seeded places and intervals, as SDL mouse events.
class Clicks {
 public:
  explicit Clicks(unsigned seed) : gen_(seed) { next_ = 300; }
  void due(double ms, Uint32 windowId) {
    if (down_ && ms >= releaseAt_) {
      push(SDL_MOUSEBUTTONUP, windowId);
      down_ = false;
    }
    if (!down_ && ms >= next_) {
      x_ = std::uniform_int_distribution<int>(20, 900)(gen_);
      y_ = std::uniform_int_distribution<int>(80, 500)(gen_);
      push(SDL_MOUSEBUTTONDOWN, windowId);
      down_ = true;
      releaseAt_ = ms + 50;
      next_ = ms + std::uniform_int_distribution<int>(120, 400)(gen_);
    }
  }

 private:
  void push(Uint32 type, Uint32 windowId) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x_;
    e.button.y = y_;
    SDL_PushEvent(&e);
  }

  std::mt19937 gen_;
  double next_ = 0, releaseAt_ = 0;
  bool down_ = false;
  int x_ = 0, y_ = 0;
};

void report(const std::string& scene, const Timing& ours, const Timing& floor) {
  std::printf("window %s: %zu frames shown in %.1f s, the floor %zu in %.1f s\n", scene.c_str(),
              ours.drawPresent.size(), ours.seconds, floor.drawPresent.size(), floor.seconds);
  std::printf("window %s fps: ours %.1f, baseline %.1f, ratio %.2f (target 60 held)\n", scene.c_str(),
              ours.fps(), floor.fps(), ours.fps() / floor.fps());
  for (double p : {50.0, 99.0}) {
    double o = percentile(ours.drawPresent, p), b = percentile(floor.drawPresent, p);
    std::printf("window %s draw+present p%.0f: ours %.3f ms, baseline %.3f ms, ratio %.2f%s\n", scene.c_str(),
                p, o, b, o / b, p == 99 ? " (target <= 1.10)" : "");
  }
}

void run(const std::string& scene, unsigned seed, const std::string& docs) {
  eng::EngineOptions eo = range_bench::gameOptions();
  eo.headless = false;
  eo.seed = seed;
  eng::Engine engine(eo);
  app::LaunchOptions launch;
  launch.firstScene = scene;
  launch.docsDir = docs;
  std::unique_ptr<app::App> game = app::start(engine, launch);
  Timing sides[2];  // the game's own frames, then the floor's
  {
    eng::Window window(engine, 1024, 600);
    auto purge = engine.onGarbage([&window] { window.renderer().purgeUnused(); });
    window.present();
    Uint32 id = SDL_GetWindowID(window.sdlWindow());
    Clicks clicks(seed);
    SDL_Renderer* sdl = SDL_GetRenderer(window.sdlWindow());
    bench_floor::PictureFloor bare(sdl, eo.assetsDir + "/images");
    bare.preload(bench_floor::visibleItems(engine));
    // The game's own window loop: fixed 60 Hz steps on the real clock, one draw +
    // present per pass. Short blocks of frames alternate between the game's
    // renderer and the floor, so both see the same load on a shared machine.
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter(), passStart = last;
    double pending = 0;
    long steps = 0;
    bool open = true;
    while (open && engine.now() < kPlayMs) {
      Uint64 now = SDL_GetPerformanceCounter();
      pending += static_cast<double>(now - last) * 1000.0 / static_cast<double>(freq);
      last = now;
      int n = 0;
      while (pending >= eng::Engine::kFrameMs && n < 5 && open) {
        clicks.due(engine.now(), id);
        open = window.pumpEvents() && !engine.device().exitRequested;
        if (!open) break;
        engine.runFrame();
        pending -= eng::Engine::kFrameMs;
        ++n;
        ++steps;
      }
      if (n == 5) pending = 0;
      Timing& side = sides[(steps / kBlockSteps) % 2];
      if (n > 0) {
        if (&side == &sides[0]) {
          auto t0 = Clock::now();
          window.present();
          side.drawPresent.push_back(msSince(t0));
        } else {
          auto items = bench_floor::visibleItems(engine);  // the plain program's sprite list
          bare.settle(items);
          auto t0 = Clock::now();
          bare.draw(items);
          SDL_RenderPresent(sdl);
          side.drawPresent.push_back(msSince(t0));
        }
      }
      double wait = eng::Engine::kFrameMs - pending;
      if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
      Uint64 end = SDL_GetPerformanceCounter();
      side.seconds += static_cast<double>(end - passStart) / static_cast<double>(freq);
      passStart = end;
    }
    purge.reset();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    std::printf("window %s: renderer %s\n", scene.c_str(), info.name);
  }
  const Timing& ours = sides[0];
  const Timing& floor = sides[1];
  game.reset();
  report(scene, ours, floor);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0) {
    std::printf("window frames: skipped, no display (run under xvfb-run)\n");
    SDL_Quit();
    return 0;
  }
  eng::console().setEcho(false);
  auto docs =
      std::filesystem::temp_directory_path() / ("plinkaroo-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(docs);
  unsigned seed = 7;
  for (const char* label : {"Setup 1", "Setup 16", "Balloon Toss", "Toss 100"})
    run(range_bench::sceneLabelled(label), seed++, docs.string());
  std::filesystem::remove_all(docs);
  SDL_Quit();
  return 0;
}
