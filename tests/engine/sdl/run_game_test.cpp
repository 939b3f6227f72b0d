// The run's one error boundary and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/runner.h"

namespace {

class RunGameDeath : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // Every message of the run starts with the program's name.
  eng::GameInfo game{"target-practice", "Target Practice", "", ""};
  eng::RunOptions headless() {
    eng::RunOptions o;
    o.headless = true;
    o.assets = PLINKAROO_TEST_ASSETS;
    o.script = "/dev/null";
    return o;
  }
};

TEST_F(RunGameDeath, AnythingThrownEndsTheRunWithOneLineAndCode1) {
  auto throws = [](eng::Engine&, const eng::RunOptions&) -> std::shared_ptr<void> {
    throw std::runtime_error("cannot open the window: no display");
  };
  EXPECT_EXIT(std::exit(eng::runGame(game, headless(), throws)), ::testing::ExitedWithCode(1),
              "^target-practice: cannot open the window: no display\n$");
}

TEST_F(RunGameDeath, UnknownFirstSceneIsRefusedWithCode2) {
  auto o = headless();
  o.scene = "nowhere";
  auto start = [](eng::Engine& e, const eng::RunOptions& opts) -> std::shared_ptr<void> {
    e.scenes().add("somewhere", [] { return std::unique_ptr<eng::Scene>(); });
    e.scenes().go(opts.scene, eng::Transition::None);
    return nullptr;
  };
  EXPECT_EXIT(std::exit(eng::runGame(game, o, start)), ::testing::ExitedWithCode(2),
              "target-practice: no scene named \"nowhere\"");
}

}  // namespace
