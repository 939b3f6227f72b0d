// Test entry: quiet console, headless SDL drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::console().setEcho(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
