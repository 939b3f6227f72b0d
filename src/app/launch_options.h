// Options the game takes from the command line.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/net_probe.h"

namespace app {

struct LaunchOptions {
  std::string adsMode = "fill";  // --ads MODE: fill, fail-primary, fail-both, none
  std::string probeHost;         // --probe HOST:PORT; empty host: the settings' host
  int probePort = 0;             //   0: the settings' port
  eng::Resolver probeResolver;   // no option sets it; empty: the system's name lookup
  std::string docsDir;           // --docs DIR; empty: the per-user data folder
  std::string firstScene;        // empty: "main-screen" (the runner's --scene may set it)
};

// The option names, without dashes, for the command-line parser.
std::set<std::string> launchOptionNames();

// Reads the options from name -> value pairs; returns an error message or "".
std::string parseLaunchOptions(const std::map<std::string, std::string>& given, LaunchOptions& out);

}  // namespace app
