// Peak resident memory of the whole app over many scene visits: each visit is a
// tab-menu change into one of the 24 loading scenes, its crossfade into the play
// scene, and a few taps there. A software renderer draws frames along the way, so
// the texture cache and the scenes' art are part of what is measured.
//
//   app_memory_bench [VISITS]   (default 1000; the first figure is after 24)
#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/launch_options.h"
#include "app/main.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runner.h"
#include "scenes/menus/loading_scene.h"

namespace {

namespace fs = std::filesystem;

// Peak resident set size of this process in kB.
long peakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A loopback listener for the rate prompt's connectivity probe, so that the run
// never reaches outside the machine.
class ProbeListener {
 public:
  ProbeListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 64) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~ProbeListener() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

int main(int argc, char** argv) {
  int visits = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (visits < 24) {
    std::fprintf(stderr, "usage: app_memory_bench [VISITS >= 24]\n");
    return 2;
  }
  eng::console().setEcho(false);
  ProbeListener probe;
  if (probe.port() == 0) {
    std::fprintf(stderr, "app_memory_bench: no loopback listener\n");
    return 1;
  }
  std::string docs = (fs::temp_directory_path() / "app_memory_bench.XXXXXX").string();
  if (!mkdtemp(docs.data())) {
    std::perror("app_memory_bench: mkdtemp");
    return 1;
  }

  int code = 0;
  {
    eng::EngineOptions o;
    o.assetsDir = eng::findAssets(app::gameInfo(), "");
    app::useGameNames(o);
    eng::Engine engine(o);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> target(
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(target ? SDL_CreateSoftwareRenderer(target.get())
                                                              : nullptr);
    if (!sdl) {
      std::fprintf(stderr, "app_memory_bench: no software renderer: %s\n", SDL_GetError());
      return 1;
    }
    auto renderer = std::make_unique<eng::Renderer>(sdl.get(), engine);
    auto purge = engine.onGarbage([&renderer] { renderer->purgeUnused(); });

    app::LaunchOptions launch;
    launch.docsDir = docs;
    launch.probeHost = "127.0.0.1";
    launch.probePort = probe.port();
    auto game = app::start(engine, launch);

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
    long after24 = 0;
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
      if (v + 1 == static_cast<int>(loading.size())) after24 = peakRssKb();
    }
    long afterAll = peakRssKb();
    if (code == 0) {
      double growth =
          after24 > 0 ? 100.0 * static_cast<double>(afterAll - after24) / static_cast<double>(after24) : 0;
      std::printf("app memory: %d scene visits (all 24 play scenes and their loading scenes), drawn\n",
                  visits);
      std::printf(
          "app memory peak RSS: ours %ld kB after %d visits, baseline %ld kB after 24, ratio %.3f "
          "(%+.1f %%, target within 5 %%)\n",
          afterAll, visits, after24,
          after24 > 0 ? static_cast<double>(afterAll) / static_cast<double>(after24) : 0.0, growth);
    }
    game.reset();
    renderer.reset();
  }
  fs::remove_all(docs);
  return code;
}
