// Memory of the whole app over many scene visits: each visit is a change into one
// of the 24 loading scenes, its crossfade into the play scene, and a few taps
// there. A software renderer draws frames along the way, so the texture cache and
// the scenes' art are part of what is measured. Resident memory and heap in use
// are read as they are after 24 visits (every scene seen once), 1,000 and 2,000:
// the current figures, since a peak would hide growth below an early high.
//
//   app_memory_bench [VISITS]   (default 2000)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app_run.h"
#include "scenes/menus/loading_scene.h"

namespace {

// Resident set size of this process now, in kB.
long rssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Bytes the allocator has handed out and not had back, in kB.
long heapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

}  // namespace

int main(int argc, char** argv) {
  int visits = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (visits < 24) {
    std::fprintf(stderr, "usage: app_memory_bench [VISITS >= 24]\n");
    return 2;
  }
  int code = 0;
  try {
    range_bench::TempDocs docs("app_memory_bench");
    range_bench::DrawnApp app(docs.path());
    eng::Engine& engine = app.engine;
    auto& renderer = app.renderer;
    auto& game = app.game;
    const auto& loading = menus::loadingScenes();
    auto play = [&](double ms) {
      double end = engine.now() + ms;
      int n = 0;
      while (engine.now() < end) {
        engine.runFrame();
        if (++n % 12 == 0) renderer->draw();  // five draws a second
      }
    };
    play(300);
    std::printf("app memory: %d scene visits (all 24 play scenes and their loading scenes), drawn\n", visits);
    for (int v = 0; v < visits && code == 0; ++v) {
      const auto& entry = loading[static_cast<size_t>(v) % loading.size()];
      game->ads().closeTop();  // the player closes any ad that came up
      if (!engine.scenes().go(entry.name, eng::Transition::Crossfade)) {
        std::fprintf(stderr, "app_memory_bench: the change to %s was refused\n", entry.name.c_str());
        code = 1;
        break;
      }
      // Crossfade in, the loading scene's wait, the crossfade to the play scene.
      play(eng::SceneManager::kTearDownMs + menus::LoadingScene::kWaitMs + eng::SceneManager::kTearDownMs);
      for (int tap = 0; tap < 3; ++tap) {
        double y = 120 + 110 * tap;
        engine.queueTouch(1, eng::TouchPhase::Began, 20, y);
        engine.runFrame();
        engine.queueTouch(1, eng::TouchPhase::Ended, 20, y);
        play(200);
      }
      if (engine.scenes().requested() != entry.target) {
        std::fprintf(stderr, "app_memory_bench: visit %d ended in %s, not %s\n", v,
                     engine.scenes().requested().value_or("?").c_str(), entry.target.c_str());
        code = 1;
      }
      int done = v + 1;
      if (code == 0 &&
          (done == static_cast<int>(loading.size()) || done == 1000 || done == 2000 || done == visits))
        std::printf("app memory after %d visits: ours %ld kB resident, %ld kB heap in use\n", done, rssKb(),
                    heapInUseKb());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app_memory_bench: %s\n", e.what());
    return 1;
  }
  return code;
}
