// Setup 1's play (a shot every 100 ms) drawn every frame at 1024 x 600 by the
// engine's renderer, and the same frame's recorded draw list drawn by a plain SDL
// program (bare_floor.h), on SDL's software renderer and, when a display is
// there, on the window's accelerated (OpenGL) renderer.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "bare_floor.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "range_bench_common.h"

namespace {

using namespace range_bench;

struct Figures {
  std::vector<double> ours, floor;       // after the first second
  std::vector<double> geometry, copyEx;  // the first second, both ways
  bool copyExFaster = false;
  size_t calls = 0;
};

double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

// Plays 8 s of Setup 1 and times both ways of drawing each frame. `finish` ends
// a frame: a flush on the software renderer, the present in a window.
Figures playFrames(SDL_Renderer* sdl, void (*finish)(SDL_Renderer*)) {
  World w;
  w.engine.random().seed(1);
  eng::Engine& e = w.engine;
  Figures f;
  eng::Renderer renderer(sdl, e);
  std::string images = e.options().assetsDir + "/images";
  bench_floor::BareFloor byGeometry(sdl, images, false), byCopyEx(sdl, images, true);
  e.scenes().go(setup1(), eng::Transition::None);
  eng::DrawList list;
  renderer.recordInto(&list);
  renderer.draw();  // every cache warm before timing
  byGeometry.draw(list);
  byCopyEx.draw(list);
  ShotScript script(e.now());
  int frames = 0;
  while (e.now() < 8000) {
    script.before(e);
    e.runFrame();
    list.clear();
    auto t0 = Clock::now();
    renderer.draw();
    finish(sdl);
    double oursMs = msSince(t0);
    // The first second tries both ways of turning sprites; then only the faster.
    bool trying = ++frames <= 60;
    if (!trying) f.ours.push_back(oursMs);
    double geo = sum(f.geometry), ex = sum(f.copyEx);
    if (trying || geo <= ex) {
      auto t1 = Clock::now();
      byGeometry.draw(list);
      finish(sdl);
      (trying ? f.geometry : f.floor).push_back(msSince(t1));
    }
    if (trying || ex < geo) {
      auto t2 = Clock::now();
      byCopyEx.draw(list);
      finish(sdl);
      (trying ? f.copyEx : f.floor).push_back(msSince(t2));
    }
    f.calls += list.size();
  }
  f.copyExFaster = sum(f.copyEx) < sum(f.geometry);
  return f;
}

void report(const char* name, const Figures& f) {
  // The floor turns sprites whichever way this renderer does faster.
  const auto& floor = f.floor;
  std::printf(
      "%s: %zu frames, %.0f draw calls a frame; the floor turns sprites with %s (first second p50: "
      "geometry %.2f ms, RenderCopyEx %.2f ms)\n",
      name, f.ours.size(), double(f.calls) / double(f.ours.size() + 60),
      f.copyExFaster ? "RenderCopyEx" : "geometry", percentile(f.geometry, 50), percentile(f.copyEx, 50));
  for (double p : {50.0, 99.0}) {
    double o = percentile(f.ours, p), b = percentile(floor, p);
    std::printf("range draw %s p%.0f: ours %.3f ms, baseline %.3f ms, ratio %.2f%s\n", name, p, o, b, o / b,
                p == 99 ? " (target <= 1.15)" : "");
  }
}

void flush(SDL_Renderer* r) { SDL_RenderFlush(r); }
void present(SDL_Renderer* r) { SDL_RenderPresent(r); }

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
      std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
      return 1;
    }
    report("software", playFrames(sdl, flush));
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SDL_Window* win = nullptr;
  SDL_Renderer* gl = nullptr;
  SDL_RendererInfo info{};
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") != 0) {
    win = SDL_CreateWindow("range draw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 600, 0);
    if (win) gl = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (gl) SDL_GetRendererInfo(gl, &info);
  }
  if (gl && std::strcmp(info.name, "software") != 0) {
    report(info.name, playFrames(gl, present));
  } else {
    std::printf("range draw accelerated: skipped, no display (run under xvfb-run)\n");
  }
  if (gl) SDL_DestroyRenderer(gl);
  if (win) SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
