// Program entry: reads the command line and runs the game in a window or headless.
#include <iostream>

#include "app/launch_options.h"
#include "app/main.h"
#include "engine/command_line.h"
#include "engine/runner.h"

int main(int argc, char** argv) {
  const eng::GameInfo game = app::gameInfo();
  eng::RunOptions run;
  app::LaunchOptions launch;
  eng::CommandLine commandLine(game, run);
  app::addLaunchOptions(commandLine, launch);
  if (int code = commandLine.parse(argc, argv, std::cout, std::cerr); code >= 0) return code;
  launch.firstScene = run.scene.value_or("");
  launch.writeInBackground = !run.headless;
  return eng::runGame(game, run, [launch](eng::Engine& engine, const eng::RunOptions&) {
    return std::shared_ptr<void>(app::start(engine, launch));
  });
}
