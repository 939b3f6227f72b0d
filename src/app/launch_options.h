// Options the game takes from the command line.
#pragma once

#include <string>

#include "engine/net_probe.h"

namespace eng {
class CommandLine;
}

namespace app {

struct LaunchOptions {
  std::string adsMode = "fill";  // --ads MODE: fill, fail-primary, fail-both, none
  std::string probeHost;         // --probe HOST:PORT; empty host: the settings' host
  int probePort = 0;             //   0: the settings' port
  eng::Resolver probeResolver;   // no option sets it; empty: the system's name lookup
  std::string docsDir;           // --docs DIR; empty: the per-user data folder
  std::string firstScene;        // empty: "main-screen" (the runner's --scene may set it)
  // A window run saves off the frame; headless runs write at once, so they repeat exactly.
  bool writeInBackground = false;
};

// Declares --docs DIR, --ads MODE and --probe HOST:PORT; parsing fills `out`.
void addLaunchOptions(eng::CommandLine& commandLine, LaunchOptions& out);

}  // namespace app
