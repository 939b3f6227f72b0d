// Command line, window loop and headless loop.
#include "runner.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "audio_device.h"
#include "fonts.h"
#include "image_preload.h"
#include "log.h"
#include "numbers.h"
#include "renderer.h"
#include "screenshot.h"
#include "script.h"
#include "window.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

bool parseSize(const std::string& s, int& w, int& h) {
  auto xpos = s.find('x');
  if (xpos == std::string::npos) return false;
  auto a = parseWhole(std::string_view(s).substr(0, xpos), 64, 16384);
  auto b = parseWhole(std::string_view(s).substr(xpos + 1), 64, 16384);
  if (!a || !b) return false;
  w = static_cast<int>(*a);
  h = static_cast<int>(*b);
  return true;
}

std::string hostPlatform() {
  std::string p = SDL_GetPlatform();
  return p.empty() ? "Linux" : p;
}

// The environment variable PROGRAM_<what>.
const char* variable(const GameInfo& game, const std::string& what) {
  std::string name;
  for (unsigned char c : game.program) name += c == '-' ? '_' : static_cast<char>(std::toupper(c));
  return std::getenv((name + "_" + what).c_str());
}

}  // namespace

std::string usage(const GameInfo& game, const std::set<std::string>& gameOptions) {
  std::ostringstream o;
  const std::string head = "usage: " + game.program + " ";
  o << head << "[--headless] [--script FILE] [--platform NAME] [--api-level N]\n"
    << std::string(head.size(), ' ')
    << "[--model NAME] [--screen WxH] [--seed N] [--scene NAME] [--assets DIR]";
  for (auto& g : gameOptions) o << " [--" << g << " VALUE]";
  o << "\n";
  return o.str();
}

std::string parseOptions(int argc, char** argv, const std::set<std::string>& gameOptions, RunOptions& out) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      out.headless = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      out.help = true;
      return "";
    }
    if (a.rfind("--", 0) != 0) return "unexpected argument \"" + a + "\"";
    std::string key = a.substr(2);
    if (i + 1 >= argc) return "option " + a + " needs a value";
    std::string v = argv[++i];
    if (key == "platform") {
      out.platform = v;
    } else if (key == "model") {
      out.model = v;
    } else if (key == "api-level") {
      auto n = parseWhole(v, 0, 1000);
      if (!n) return "--api-level needs a whole number";
      out.apiLevel = static_cast<int>(*n);
    } else if (key == "screen") {
      if (!parseSize(v, out.screenW, out.screenH)) return "--screen needs WIDTHxHEIGHT in pixels";
    } else if (key == "seed") {
      auto n = parseWhole(v, 0);
      if (!n) return "--seed needs a whole number";
      out.seed = static_cast<unsigned long long>(*n);
    } else if (key == "scene") {
      out.scene = v;
    } else if (key == "script") {
      out.script = v;
    } else if (key == "assets") {
      out.assets = v;
    } else if (gameOptions.count(key)) {
      out.game[key] = v;
    } else {
      return "unknown option " + a;
    }
  }
  return "";
}

bool isAssetFolder(const std::string& dir) {
  std::error_code ec;
  return fs::is_directory(fs::path(dir) / "images", ec) && fs::is_directory(fs::path(dir) / "sounds", ec);
}

namespace {

// Where the asset folder is looked for, in order.
std::vector<std::string> assetPlaces(const GameInfo& game) {
  std::vector<std::string> places;
  if (const char* env = variable(game, "ASSETS"); env && *env) places.push_back(env);
  if (char* base = SDL_GetBasePath()) {
    fs::path b = base;
    SDL_free(base);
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
  if (!given.empty()) return given;
  for (auto& p : assetPlaces(game))
    if (isAssetFolder(p)) return p;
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
  return eo;
}

// Runs the script named in the options (standard input when none is named and the
// run is headless). Returns an exit code, or -1 to go on playing in the window.
int runScriptOf(const GameInfo& game, Engine& engine, const RunOptions& opts) {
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
  return r.quit || opts.headless || engine.device().exitRequested ? 0 : -1;
}

// Start-up measurements set PROGRAM_FIRST_FRAME_EXIT: the run reports its first
// frame on standard output and ends there.
bool quitAfterFirstFrame(const GameInfo& game) {
  const char* v = variable(game, "FIRST_FRAME_EXIT");
  return v && *v && std::string(v) != "0";
}

void reportFirstFrame() {
  std::fputs("first frame presented\n", stdout);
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
  // plays nothing: it waits until that frame is up.
  engine.audio().attach(openAudioDevice());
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

// Input that can be refused before anything starts; returns the message or "".
std::string checkInputs(const GameInfo& game, const RunOptions& opts, const std::string& assets) {
  if (!opts.script.empty()) {
    std::error_code ec;
    // Not opened here: a pipe can be read only once.
    if (fs::is_directory(opts.script, ec)) return "cannot read script " + opts.script + ": it is a folder";
  }
  if (!isAssetFolder(assets)) {
    std::string where =
        opts.assets.empty() ? "looked in " + joined(assetPlaces(game)) : "looked in " + assets;
    return "no game assets found (a folder with images/ and sounds/): " + where +
           "; name the folder with --assets DIR";
  }
  return "";
}

int playGame(const GameInfo& game, const RunOptions& opts, const GameStart& start) {
  Engine engine(engineOptions(game, opts));
  // The game goes before the engine it runs on.
  std::shared_ptr<void> started = start(engine, opts);
  int code = 0;
  if (!opts.scene.empty() && !engine.scenes().has(opts.scene)) {
    std::cerr << game.program << ": no scene named \"" << validUtf8(opts.scene) << "\"\n";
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
  // The scenes' tear-down may still reach the game: it runs while the game is there.
  engine.scenes().close();
  started.reset();
  return code;
}

}  // namespace

int runGame(const GameInfo& game, const RunOptions& opts, const GameStart& start) {
  FontWarmUp fonts;  // overlaps SDL's start
  if (std::string err = checkInputs(game, opts, findAssets(game, opts.assets)); !err.empty()) {
    std::cerr << game.program << ": " << validUtf8(err) << "\n";
    return 2;
  }
  if (opts.headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (SDL_Init(opts.headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::cerr << game.program << ": cannot start SDL: " << SDL_GetError() << "\n";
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
