// What the game tells the program that runs it (runner.h), apart from the back end.
#pragma once

#include <string>

#include "engine.h"

namespace eng {

// What the runner says and looks for under the game's own names, and what the game
// sets of its engine.
struct GameInfo {
  // Messages and the usage start with it; assets are also looked for in
  // <prefix>/share/<program>/assets, and the environment variables the runner reads
  // are named after it in capitals (PROGRAM_ASSETS, PROGRAM_FIRST_FRAME_EXIT).
  std::string program;
  // The window title, the default font, the Close button's look and the font
  // stand-ins; the runner sets the rest from the command line.
  EngineOptions engine;
  std::string builtInAssets;  // the source tree's asset folder; empty: none
};

}  // namespace eng
