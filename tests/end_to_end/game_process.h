// Runs the game's program as a child process, the way a user's shell would.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace e2e {

struct GameRun {
  int code = -1;  // the exit code; -1 when it did not exit (a signal, or killed for taking too long)
  std::string out, err;
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with `args` (shell words) under `env` (words for env(1), such as
// "-u DISPLAY SDL_VIDEODRIVER=dummy"), reading standard input from `input`, keeping
// its output in dir. A run that has not ended after a minute is killed, so a hang
// fails the test instead of stopping the suite.
inline GameRun runProgram(const std::filesystem::path& dir, const std::string& args,
                          const std::string& env = "", const std::string& input = "/dev/null") {
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  std::string cmd = "env " + env + " timeout -s KILL 60 \"" + PLINKAROO_BINARY + "\" " + args + " > \"" +
                    out + "\" 2> \"" + err + "\" < \"" + input + "\"";
  int status = std::system(cmd.c_str());
  GameRun r;
  // timeout(1) reports a killed child as 137 and one ended by a signal as 128 + it.
  if (WIFEXITED(status) && WEXITSTATUS(status) < 128) r.code = WEXITSTATUS(status);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// A folder of the test's own for the run's files, removed afterwards.
class GameProcessTest : public ::testing::Test {
 protected:
  testing_app::TempDir folder;
  const std::filesystem::path dir = folder.path();
};

}  // namespace e2e
