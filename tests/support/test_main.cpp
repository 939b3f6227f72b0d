// Test entry: quiet console, headless SDL drivers, and none of the user's own
// settings for SDL or the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"

extern char** environ;

namespace {

// SDL takes any of its hints from a variable of the same name, and the game reads
// its asset folder and ad keys from PLINKAROO_*: a shell that sets them (a driver,
// a render quality, keys of one's own) would change what the tests see. Runs before
// any thread starts.
void clearUserSettings() {
  std::vector<std::string> names;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (name.starts_with("SDL_") || name.starts_with("PLINKAROO_")) names.push_back(name);
  }
  for (const auto& name : names) unsetenv(name.c_str());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

int main(int argc, char** argv) {
  clearUserSettings();
  eng::console().setEcho(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
