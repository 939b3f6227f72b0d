// Start-up: whole processes, timed from spawn to exit, each told to quit after its
// first present. The real game against a plain SDL program that shows the same
// first frame (bare_first_frame: the main screen's images, shapes and label, one
// present, quit), with a bare window showing one picture (bare_window) beside them
// for reference. The programs take turns in each round, so that a busy machine
// slows them alike. Headless there is no picture to match: the game's time alone.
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

#include "picture_file.h"
#include "range_bench_common.h"
#include "visible_items.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using range_bench::Clock;

// Runs argv with extra environment; returns milliseconds from spawn to exit, or a
// negative number when it failed or never reported its first frame.
double timeToExit(const std::vector<std::string>& args, const std::vector<std::string>& env) {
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
  std::string seen;
  char buf[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buf, sizeof buf)) > 0) seen.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = range_bench::msSince(t0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_bench: %s ended with status %d\n", argv[0], status);
    return -1;
  }
  if (seen.find("first frame presented\n") == std::string::npos) {
    std::fprintf(stderr, "startup_bench: %s never reported its first frame\n", argv[0]);
    return -1;
  }
  return ms;
}

// The main screen's first frame, as the plain program is to draw it: the game's
// own start made in this process, headless, and its picture written to path.
bool writeFirstFrame(const std::string& docs, const std::string& path) {
  eng::Engine engine(range_bench::gameOptions());
  app::LaunchOptions launch;
  launch.docsDir = docs;
  launch.probeHost = "127.0.0.1";
  launch.probePort = 9;
  auto game = app::start(engine, launch);
  bench_floor::Picture p{engine.content().pixelWidth, engine.content().pixelHeight,
                         bench_floor::visibleItems(engine)};
  std::printf("startup: the first frame shows %zu things\n", p.items.size());
  return bench_floor::writePicture(path, p);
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

  const std::string picture = docs + "/first-frame.txt";
  if (!headless && !writeFirstFrame(docs, picture)) {
    std::fprintf(stderr, "startup_bench: cannot write %s\n", picture.c_str());
    return 1;
  }
  std::vector<std::string> game = {gameProgram, "--docs", docs, "--probe", "127.0.0.1:9"};
  std::vector<std::string> same = {PLINKAROO_BARE_FIRST_FRAME, assets + "/images", picture};
  std::vector<std::string> bare = {PLINKAROO_BARE_WINDOW, assets + "/images/bricks.png"};
  std::vector<std::string> env = {"PLINKAROO_FIRST_FRAME_EXIT=1"};
  if (headless) {
    game.push_back("--headless");
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
  } else {
    // The dummy driver would make a window benchmark of nothing.
    if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && std::strcmp(v, "dummy") == 0)
      unsetenv("SDL_VIDEODRIVER");
  }

  // Round -1 warms the file cache; each round turns the order by one.
  std::vector<std::vector<std::string>*> programs = {&game};
  if (!headless) programs = {&game, &same, &bare};
  std::vector<std::vector<double>> times(programs.size());
  bool failed = false;
  for (int r = -1; r < rounds && !failed; ++r)
    for (size_t k = 0; k < programs.size() && !failed; ++k) {
      size_t which = (k + static_cast<size_t>(r + 1)) % programs.size();
      double ms = timeToExit(*programs[which], env);
      failed = ms < 0;
      if (r >= 0) times[which].push_back(ms);
    }
  fs::remove_all(docs);
  if (failed) return 1;

  double o50 = range_bench::percentile(times[0], 50);
  if (headless) {
    std::printf("startup headless: %d rounds, spawn to exit after the first frame (p50)\n", rounds);
    std::printf("startup headless, spawn to exit: ours %.1f ms\n", o50);
    return 0;
  }
  double s50 = range_bench::percentile(times[1], 50), b50 = range_bench::percentile(times[2], 50);
  std::printf("startup window: %d rounds, spawn to exit after the first present (p50)\n", rounds);
  std::printf(
      "startup window, spawn to exit: ours %.1f ms, baseline %.1f ms (plain SDL, the same first frame), "
      "ratio %.2f (target at most 1.10); for reference a bare SDL window with one picture %.1f ms\n",
      o50, s50, s50 > 0 ? o50 / s50 : 0.0, b50);
  return 0;
}
