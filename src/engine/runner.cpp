// Start-up, window loop and headless loop.
#include "runner.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "audio_device.h"
#include "image_preload.h"
#include "log.h"
#include "renderer.h"
#include "screenshot.h"
#include "script.h"
#include "window.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string hostPlatform() {
  std::string p = SDL_GetPlatform();
  return p.empty() ? "Linux" : p;
}

// The environment variable PROGRAM_<what>.
const char* variable(const GameInfo& game, const std::string& what) {
  // A program called my-game asked for ASSETS reads MY_GAME_ASSETS, since a dash cannot be part of
  // a shell variable's name. The loop uses unsigned char because toupper is undefined for negative
  // values. The result is null when the variable is unset, so callers test the pointer before the
  // text.
  std::string name;
  for (unsigned char c : game.program) name += c == '-' ? '_' : static_cast<char>(std::toupper(c));
  return std::getenv((name + "_" + what).c_str());
}

}  // namespace

bool isAssetFolder(const std::string& dir) {
  // With an error code, is_directory answers false for a path that cannot be examined instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(fs::path(dir) / "images", ec) && fs::is_directory(fs::path(dir) / "sounds", ec);
}

namespace {

// Where the asset folder is looked for, in order.
std::vector<std::string> assetPlaces(const GameInfo& game) {
  std::vector<std::string> places;
  // A variable that is set but empty counts as unset.
  if (const char* env = variable(game, "ASSETS"); env && *env) places.push_back(env);
  if (char* base = SDL_GetBasePath()) {
    // SDL hands over the string's ownership, so it is copied into a path before being freed.
    fs::path b = base;
    SDL_free(base);
    // For a program in /opt/g/bin these are /opt/g/bin/assets, /opt/g/assets and
    // /opt/g/share/<program>/assets. The ".." is folded away in the text alone, without consulting
    // the disk.
    for (fs::path p : {b / "assets", b / ".." / "assets", b / ".." / "share" / game.program / "assets"})
      places.push_back(p.lexically_normal().string());
  }
  if (!game.builtInAssets.empty()) places.push_back(game.builtInAssets);
  return places;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

std::string findAssets(const GameInfo& game, const std::string& given) {
  // A given folder is not tested here and nothing else is tried in its place; checkInputs refuses
  // it if it lacks the two subfolders.
  if (!given.empty()) return given;
  for (auto& p : assetPlaces(game))
    if (isAssetFolder(p)) return p;
  // This is a relative path, and checkInputs tests it like any other result, so an assets folder
  // in the working directory is still accepted as a last resort.
  return "assets";
}

namespace {

EngineOptions engineOptions(const GameInfo& game, const RunOptions& opts) {
  EngineOptions eo = game.engine;
  eo.headless = opts.headless;
  eo.assetsDir = findAssets(game, opts.assets);
  eo.seed = opts.seed;
  eo.device.platformName = opts.platform.empty() ? hostPlatform() : opts.platform;
  if (!opts.model.empty()) eo.device.model = opts.model;
  eo.device.apiLevel = opts.apiLevel;
  eo.device.pixelWidth = opts.screenW ? opts.screenW : 1024;
  eo.device.pixelHeight = opts.screenH ? opts.screenH : 600;
  // runGame has started SDL (its video may fork) before any engine is made.
  eo.warmUpFonts = true;
  return eo;
}

// Runs the script named in the options (standard input when none is named and the
// run is headless). Returns an exit code, or -1 to go on playing in the window.
int runScriptOf(const GameInfo& game, Engine& engine, const RunOptions& opts) {
  // A window without a script has nothing to run, whereas a headless run goes on to read standard
  // input.
  if (opts.script.empty() && !opts.headless) return -1;
  ScriptHooks hooks;
  hooks.screenshot = [&engine](const std::string& file) { return saveScreenshot(engine, file); };
  hooks.quitRequested = [&engine] { return engine.device().exitRequested; };
  ScriptResult r;
  if (opts.script.empty()) {
    r = runScript(engine, std::cin, hooks);
  } else {
    std::ifstream in(opts.script);
    if (!in) {
      std::cerr << game.program << ": cannot read script " << validUtf8(opts.script) << "\n";
      return 2;
    }
    r = runScript(engine, in, hooks);
    // A read that fails midway looks to the script reader like the end of the input, so the stream
    // is asked before the result is believed.
    if (in.bad()) {
      std::cerr << game.program << ": cannot read script " << validUtf8(opts.script) << "\n";
      return 2;
    }
  }
  if (!r.ok) {
    std::cerr << game.program << ": " << validUtf8(opts.script.empty() ? "<stdin>" : opts.script) << ":"
              << r.line << ": " << validUtf8(r.message) << "\n";
    return 2;
  }
  // A script that finishes without quitting gives -1 in a window, so play continues from the state
  // it left. A headless run has no window to go on in and gets 0.
  return r.quit || opts.headless || engine.device().exitRequested ? 0 : -1;
}

// Start-up measurements set PROGRAM_FIRST_FRAME_EXIT: the run reports its first
// frame on standard output and ends there.
bool quitAfterFirstFrame(const GameInfo& game) {
  const char* v = variable(game, "FIRST_FRAME_EXIT");
  // Unset, empty and "0" all mean no.
  return v && *v && std::string(v) != "0";
}

void reportFirstFrame() {
  std::fputs("first frame presented\n", stdout);
  // Output to a pipe is buffered, so without the flush a measuring process would see the line only
  // when the program exits.
  std::fflush(stdout);
}

int runWindow(const GameInfo& game, Engine& engine, const RunOptions& opts) {
  // The first frame's images decode on other cores while the window opens.
  auto images = std::make_shared<ImagePreload>(imagesToDraw(engine));
  Window window(engine, engine.content().pixelWidth, engine.content().pixelHeight);
  window.renderer().usePreloaded(std::move(images));
  auto purge = engine.onGarbage([&window] { window.renderer().purgeUnused(); });
  window.present();
  if (quitAfterFirstFrame(game)) {
    reportFirstFrame();
    return 0;
  }
  // Opening the sound device can take a tenth of a second, and the first frame
  // plays nothing: it waits until that frame is up. The sound server may be
  // started by a fork, so no thread of ours may run then.
  {
    BackgroundWork::Quiet quiet = engine.background().quiet();
    engine.audio().attach(openAudioDevice(quiet));
  }
  if (int code = runScriptOf(game, engine, opts); code >= 0) return code;
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double pending = 0;
  while (window.pumpEvents() && !engine.device().exitRequested) {
    Uint64 nowTicks = SDL_GetPerformanceCounter();
    pending += static_cast<double>(nowTicks - last) * 1000.0 / static_cast<double>(freq);
    last = nowTicks;
    // Fixed 60 Hz steps; after a long stall run a few, not hundreds.
    int steps = 0;
    while (pending >= Engine::kFrameMs && steps < 5) {
      engine.runFrame();
      pending -= Engine::kFrameMs;
      ++steps;
    }
    if (steps == 5) pending = 0;
    window.present();
    double wait = Engine::kFrameMs - pending;
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
  }
  return 0;
}

}  // namespace

namespace {

// Whether the window would be seen: SDL falls back to a driver without a screen
// when it finds no display, unless the user chose that driver.
bool hasDisplay() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
}

// Input that can be refused before anything starts; returns the message or "".
std::string checkInputs(const GameInfo& game, const RunOptions& opts, const std::string& assets) {
  if (!opts.script.empty()) {
    std::error_code ec;
    // Not opened here: a pipe can be read only once.
    if (fs::is_directory(opts.script, ec)) return "cannot read script " + opts.script + ": it is a folder";
  }
  if (!isAssetFolder(assets)) {
    // A folder given with --assets is the single place looked in, so the message names just that
    // one; otherwise it lists the whole search.
    std::string where =
        opts.assets.empty() ? "looked in " + joined(assetPlaces(game)) : "looked in " + assets;
    return "no game assets found (a folder with images/ and sounds/): " + where +
           "; name the folder with --assets DIR";
  }
  return "";
}

// Closes the engine's scenes however the run ends: their tear-down may still reach
// the game, so it must run before the game goes.
class ScenesClosed {
 public:
  explicit ScenesClosed(Engine& engine) : engine_(engine) {}
  ScenesClosed(const ScenesClosed&) = delete;
  ScenesClosed& operator=(const ScenesClosed&) = delete;
  ~ScenesClosed() {
    try {
      engine_.scenes().close();  // nothing left to do on the normal way out
    } catch (...) {
      // Only on the way out of an error: that error is the one the run reports.
    }
  }
  // The normal way out, where a tear-down's error is the run's.
  void now() { engine_.scenes().close(); }

 private:
  Engine& engine_;
};

int playGame(const GameInfo& game, const RunOptions& opts, const GameStart& start) {
  Engine engine(engineOptions(game, opts));
  // The game goes before the engine it runs on, and the scenes before the game.
  std::shared_ptr<void> started = start(engine, opts);
  ScenesClosed scenesClosed(engine);
  int code = 0;
  if (opts.scene && !engine.scenes().has(*opts.scene)) {
    std::cerr << game.program << ": no scene named \"" << validUtf8(*opts.scene) << "\"\n";
    code = 2;
  } else if (opts.headless) {
    if (quitAfterFirstFrame(game)) {
      engine.runFrame();
      reportFirstFrame();
    } else {
      code = runScriptOf(game, engine, opts);
    }
  } else {
    code = runWindow(game, engine, opts);
  }
  scenesClosed.now();
  return code;
}

}  // namespace

int runGame(const GameInfo& game, const RunOptions& opts, const GameStart& start) {
  if (std::string err = checkInputs(game, opts, findAssets(game, opts.assets)); !err.empty()) {
    std::cerr << game.program << ": " << validUtf8(err) << "\n";
    return 2;
  }
  if (opts.headless) {
    // Hints, not the environment: a variable the user set still wins, and no other
    // thread can be reading the environment while it changes.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // No thread of ours runs yet: SDL's video start may fork (a session bus), and a
  // child forked while another thread holds a lock can hang on it.
  if (SDL_Init(opts.headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::cerr << game.program << ": cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  if (!opts.headless && !hasDisplay()) {
    std::cerr << game.program << ": no display found; use --headless to play without a window\n";
    SDL_Quit();
    return 1;
  }
  int code = 0;
  // One boundary for whatever the run throws (a window that cannot open, ...).
  try {
    code = playGame(game, opts, start);
  } catch (const std::exception& e) {
    std::cerr << game.program << ": " << validUtf8(e.what()) << "\n";
    code = 1;
  } catch (...) {
    std::cerr << game.program << ": stopped by an unknown error\n";
    code = 1;
  }
  SDL_Quit();
  return code;
}

}  // namespace eng
