// Start-up to the first frame: the real game against the plainest SDL program
// that opens a window and shows one picture (bare_window). Each side is a fresh
// process, timed from spawn until it reports its first frame on standard output;
// the two alternate so that a busy machine slows them alike.
//
//   startup_bench [--headless] [--rounds N] [--game PROGRAM]
// A window needs a display: run it under xvfb-run -a when there is none.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "range_bench_common.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using range_bench::Clock;

// Runs argv with extra environment; returns milliseconds from spawn to the line
// "first frame presented", or a negative number when it never came.
double timeToFirstFrame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> envStore = env;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : envStore) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  auto t0 = Clock::now();
  pid_t pid = 0;
  int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    std::fprintf(stderr, "startup_bench: cannot run %s: %s\n", argv[0], std::strerror(err));
    return -1;
  }
  double ms = -1;
  std::string seen;
  char buf[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buf, sizeof buf)) > 0) {
    seen.append(buf, static_cast<size_t>(n));
    if (ms < 0 && seen.find("first frame presented\n") != std::string::npos) ms = range_bench::msSince(t0);
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_bench: %s ended with status %d\n", argv[0], status);
    return -1;
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  int rounds = 20;
  std::string gameProgram = PLINKAROO_GAME;  // another build of the game can be timed instead
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      gameProgram = argv[++i];
    } else {
      std::fprintf(stderr, "usage: startup_bench [--headless] [--rounds N] [--game PROGRAM]\n");
      return 2;
    }
  }
  if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "startup_bench: no display; run it under xvfb-run -a, or pass --headless\n");
    return 2;
  }

  // A documents folder of its own, kept over the rounds so that every timed run
  // is an ordinary (not a first) launch.
  std::string docsTemplate = (fs::temp_directory_path() / "startup_bench.XXXXXX").string();
  if (!mkdtemp(docsTemplate.data())) {
    std::perror("startup_bench: mkdtemp");
    return 1;
  }
  const std::string docs = docsTemplate;
  const std::string assets = eng::findAssets(app::gameInfo(), "");

  std::vector<std::string> game = {gameProgram, "--docs", docs, "--probe", "127.0.0.1:9"};
  std::vector<std::string> bare = {PLINKAROO_BARE_WINDOW, assets + "/images/bricks.png"};
  std::vector<std::string> env = {"PLINKAROO_FIRST_FRAME_EXIT=1"};
  if (headless) {
    game.push_back("--headless");
    bare.push_back("--headless");
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
  } else {
    // The dummy driver would make a window benchmark of nothing.
    if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && std::strcmp(v, "dummy") == 0)
      unsetenv("SDL_VIDEODRIVER");
  }

  std::vector<double> ours, base;
  bool failed = false;
  for (int r = -1; r < rounds && !failed; ++r) {  // round -1 warms the file cache
    double g = timeToFirstFrame(game, env);
    double b = timeToFirstFrame(bare, env);
    failed = g < 0 || b < 0;
    if (r >= 0) {
      ours.push_back(g);
      base.push_back(b);
    }
  }
  fs::remove_all(docs);
  if (failed) return 1;

  double o50 = range_bench::percentile(ours, 50), b50 = range_bench::percentile(base, 50);
  const char* mode = headless ? "headless" : "window";
  std::printf("startup %s: %d rounds, spawn to first frame (p50); baseline: bare SDL program, one picture\n",
              mode, rounds);
  std::printf("startup %s first frame: ours %.1f ms, baseline %.1f ms, ratio %.2f%s\n", mode, o50, b50,
              b50 > 0 ? o50 / b50 : 0.0, headless ? "" : " (target at most 1.15)");
  return 0;
}
