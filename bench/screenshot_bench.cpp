// Screenshots of Setup 1 at rest and in play (a shot every 100 ms), one every 250 ms:
// the engine's saveScreenshot against a plain SDL program that draws the picture
// the frame shows (picture_floor.h) with a software renderer it keeps and writes
// it with IMG_SavePNG.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/screenshot.h"
#include "range_bench_common.h"
#include "visible_items.h"

using namespace range_bench;

struct Case {
  std::vector<double> ours, draw, png, bare;
  double first = 0;
};

// 40 screenshots, one every 250 ms; with shots, a shot every 100 ms.
Case measure(bool shooting, const std::filesystem::path& dir) {
  Case c;
  World w;
  w.engine.random().seed(1);
  eng::Engine& e = w.engine;
  e.scenes().go(setup1(), eng::Transition::None);
  e.advance(500);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  {
    bench_floor::PictureFloor floor(sdl, e.options().assetsDir + "/images");
    ShotScript script(e.now());
    std::string ourFile = (dir / "ours.png").string(), bareFile = (dir / "bare.png").string();
    for (int i = 0; i < 40; ++i) {
      for (int f = 0; f < 15; ++f) {
        if (shooting) script.before(e);
        e.runFrame();
      }
      auto t0 = Clock::now();
      if (std::string err = eng::saveScreenshot(e, ourFile); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        std::exit(1);
      }
      double ms = msSince(t0);
      if (i == 0)
        c.first = ms;
      else
        c.ours.push_back(ms);
      // The same again in its two parts.
      auto t1 = Clock::now();
      SDL_Surface* frame = eng::offscreenFrame(e).draw();
      c.draw.push_back(msSince(t1));
      auto t2 = Clock::now();
      eng::writePng(frame, ourFile);
      c.png.push_back(msSince(t2));
      auto items = bench_floor::visibleItems(e);  // the plain program's own sprite list
      if (i == 0) floor.preload(items);
      floor.settle(items);
      auto t3 = Clock::now();
      floor.draw(items);
      SDL_RenderPresent(sdl);
      IMG_SavePNG(target, bareFile.c_str());
      if (i > 0) c.bare.push_back(msSince(t3));
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  return c;
}

int main() {
  SDL_Init(0);
  auto dir = std::filesystem::temp_directory_path() / ("plinkaroo-shot-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (bool shooting : {false, true}) {
    Case c = measure(shooting, dir);
    const char* name = shooting ? "in play" : "at rest";
    std::printf(
        "screenshot %s: Setup 1 at 1024 x 600; the first (textures loaded) %.1f ms; draw p50 %.1f ms, "
        "PNG p50 %.1f ms\n",
        name, c.first, percentile(c.draw, 50), percentile(c.png, 50));
    double o = percentile(c.ours, 50), b = percentile(c.bare, 50);
    // In play most of the time is the smoke's blended fill, which the picture needs.
    std::printf("screenshot %s p50: ours %.1f ms, baseline %.1f ms, ratio %.2f (%s)\n", name, o, b, o / b,
                shooting ? "no target: the smoke's fill bounds it" : "target: ours <= 60 ms");
  }
  std::filesystem::remove_all(dir);
  SDL_Quit();
  return 0;
}
