// Setup 1's play (a shot every 100 ms) drawn every frame at 1024 x 600 by the
// engine's renderer, and the picture the same frame shows drawn by a plain SDL
// program (picture_floor.h), the two in turn each frame, on SDL's software
// renderer and, when a display is there, on the window's accelerated renderer.
#include <SDL.h>

#include <cstring>

#include "engine/renderer.h"
#include "range_bench_common.h"
#include "visible_items.h"

namespace {

using namespace range_bench;

struct Figures {
  std::vector<double> ours, floor;
  size_t engineCalls = 0;  // what the engine drew in the first frame
  size_t floorFirst = 0;   // and the floor
  size_t floorItems = 0;   // what the floor drew, over all frames
  // Every 8th frame, counted outside the timing: what each of them drew.
  size_t sampled = 0, engineSampled = 0, floorSampled = 0;
  std::string turning;  // how the floor turned sprites
};

// Plays 8 s of Setup 1 and times both ways of drawing each frame. `finish` ends
// a frame: a flush on the software renderer, the present in a window.
Figures playFrames(SDL_Renderer* sdl, void (*finish)(SDL_Renderer*)) {
  World w;
  w.engine.random().seed(1);
  eng::Engine& e = w.engine;
  Figures f;
  eng::Renderer renderer(sdl, e);
  bench_floor::PictureFloor floor(sdl, e.options().assetsDir + "/images");
  e.scenes().go(setup1(), eng::Transition::None);
  {
    // One frame recorded only to count the engine's calls; every cache warm.
    eng::DrawList list;
    renderer.recordInto(&list);
    renderer.draw();
    renderer.recordInto(nullptr);
    f.engineCalls = list.size();
  }
  auto first = bench_floor::visibleItems(e);
  f.floorFirst = first.size();
  floor.preload(first);
  floor.draw(first);
  ShotScript script(e.now());
  bool oursFirst = true;
  while (e.now() < 8000) {
    script.before(e);
    e.runFrame();
    // What the frame shows, as the plain program's own sprite list (not timed).
    auto items = bench_floor::visibleItems(e);
    f.floorItems += items.size();
    floor.settle(items);
    if (f.ours.size() % 8 == 0) {
      eng::DrawList list;
      renderer.recordInto(&list);
      renderer.draw();
      renderer.recordInto(nullptr);
      finish(sdl);  // its work done before the timed frames, not queued into them
      ++f.sampled;
      f.engineSampled += list.size();
      f.floorSampled += items.size();
    }
    inTurn(
        oursFirst,
        [&] {
          auto t0 = Clock::now();
          renderer.draw();
          finish(sdl);
          f.ours.push_back(msSince(t0));
        },
        [&] {
          auto t0 = Clock::now();
          floor.draw(items);
          finish(sdl);
          f.floor.push_back(msSince(t0));
        });
  }
  f.turning = floor.turning();
  return f;
}

void report(const char* name, const Figures& f) {
  std::printf(
      "range draw %s: %zu frames; the first frame: the engine draws %zu things, the floor %zu; the floor "
      "draws "
      "%.0f a frame and turns sprites by %s; every 8th frame the engine drew %.2f things, the floor %.2f\n",
      name, f.ours.size(), f.engineCalls, f.floorFirst, double(f.floorItems) / double(f.ours.size()),
      f.turning.c_str(), double(f.engineSampled) / double(f.sampled),
      double(f.floorSampled) / double(f.sampled));
  for (double p : {50.0, 99.0}) {
    double o = percentile(f.ours, p), b = percentile(f.floor, p);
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
