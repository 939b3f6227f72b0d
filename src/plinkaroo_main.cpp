// Program entry: reads the command line and runs the game in a window or headless.
#include <iostream>

#include "app/launch_options.h"
#include "app/main.h"
#include "engine/log.h"
#include "engine/runner.h"

// Parses the command line in two stages, the general run options and then the game's own, and
// hands runGame() a callback that starts the app. A parse error prints the usage to stderr and
// returns 2; asking for help prints it to stdout and returns 0.
int main(int argc, char** argv) {
  const eng::GameInfo game = app::gameInfo();
  auto gameOptions = app::launchOptionNames();
  eng::RunOptions run;
  if (std::string err = eng::parseOptions(argc, argv, gameOptions, run); !err.empty()) {
    std::cerr << game.program << ": " << eng::validUtf8(err) << "\n" << eng::usage(game, gameOptions);
    return 2;
  }
  if (run.help) {
    std::cout << eng::usage(game, gameOptions);
    return 0;
  }
  app::LaunchOptions launch;
  if (std::string err = app::parseLaunchOptions(run.game, launch); !err.empty()) {
    std::cerr << game.program << ": " << eng::validUtf8(err) << "\n" << eng::usage(game, gameOptions);
    return 2;
  }
  launch.firstScene = run.scene;
  // The callback captures its own copy of launch, after firstScene is set.
  return eng::runGame(game, run, [launch](eng::Engine& engine, const eng::RunOptions&) {
    return std::shared_ptr<void>(app::start(engine, launch));
  });
}
