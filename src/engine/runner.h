// The program around the game: either a window with a real clock or a headless run
// driven by a script on a virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine.h"
#include "game_info.h"

namespace eng {

// What the command line (command_line.h) asks of the runner.
struct RunOptions {
  bool headless = false;
  std::string platform;  // empty: the host's
  std::string model;
  int apiLevel = 0;
  int screenW = 0, screenH = 0;  // 0: 1024 x 600
  std::optional<unsigned long long> seed;
  // Start in this scene instead of the game's own first one; given empty, it names
  // no scene (and is refused).
  std::optional<std::string> scene;
  std::string script;  // headless: the script file; empty reads standard input
  std::string assets;  // folder with images/ and sounds/; empty: found near the program
};

// Finds the asset folder: PROGRAM_ASSETS, then beside the program, then the
// built-in one. Returns "assets" when none of them holds both images/ and sounds/;
// a given folder is returned as it is.
std::string findAssets(const GameInfo& game, const std::string& given);
// Whether dir holds both images/ and sounds/.
bool isAssetFolder(const std::string& dir);

// Starts the game on the engine; what it returns is kept alive while the engine runs
// and dropped before the engine goes.
using GameStart = std::function<std::shared_ptr<void>(Engine&, const RunOptions&)>;

// Runs the game; returns the process exit code: 2 for bad input (a bad script line,
// a script that cannot be read, an unknown --scene, no asset folder), 1 when the
// game could not run (SDL, the window, anything thrown), else 0.
int runGame(const GameInfo& game, const RunOptions& opts, const GameStart& start);

}  // namespace eng
