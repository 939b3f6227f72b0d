// The whole app, headless, with a software renderer of 1024 x 600 to draw its
// frames: the set-up shared by the benchmarks that visit scenes as a player does.
#pragma once

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/launch_options.h"
#include "app/main.h"
#include "engine/renderer.h"
#include "range_bench_common.h"

namespace range_bench {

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
  ProbeListener(const ProbeListener&) = delete;
  ProbeListener& operator=(const ProbeListener&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A documents folder of its own, removed at the end.
class TempDocs {
 public:
  explicit TempDocs(const std::string& stem) {
    path_ = (std::filesystem::temp_directory_path() / (stem + ".XXXXXX")).string();
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make a documents folder for " + stem);
  }
  ~TempDocs() { std::filesystem::remove_all(path_); }
  TempDocs(const TempDocs&) = delete;
  TempDocs& operator=(const TempDocs&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Throws std::runtime_error when SDL or the loopback listener cannot be had.
class DrawnApp {
 public:
  explicit DrawnApp(const std::string& docsDir) : engine(gameOptions()) {
    if (probe_.port() == 0) throw std::runtime_error("no loopback listener");
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl_.reset(target_ ? SDL_CreateSoftwareRenderer(target_.get()) : nullptr);
    if (!sdl_) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    renderer = std::make_unique<eng::Renderer>(sdl_.get(), engine);
    purge_ = engine.onGarbage([this] { renderer->purgeUnused(); });
    app::LaunchOptions launch;
    launch.docsDir = docsDir;
    launch.probeHost = "127.0.0.1";
    launch.probePort = probe_.port();
    launch.writeInBackground = true;  // as in a window run
    game = app::start(engine, launch);
  }
  ~DrawnApp() {
    game.reset();
    purge_.reset();
    renderer.reset();
  }
  DrawnApp(const DrawnApp&) = delete;
  DrawnApp& operator=(const DrawnApp&) = delete;

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  ProbeListener probe_;

 public:
  eng::Engine engine;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<app::App> game;

 private:
  std::unique_ptr<SDL_Surface, SurfaceDeleter> target_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdl_;
  eng::ListenerHandle purge_;
};

}  // namespace range_bench
