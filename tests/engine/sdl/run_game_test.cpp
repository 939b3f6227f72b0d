// The run's one error boundary, its refusals, and the game's names in what it says
// and where it looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/runner.h"
#include "support/temp_dir.h"

namespace {

class RunGameDeath : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // Every message of the run starts with the program's name.
  eng::GameInfo game{"target-practice", {}, ""};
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
  // runGame returns its code, and std::exit turns that into the child's exit status. The pattern
  // is anchored at both ends, so any extra stderr output fails the test.
  EXPECT_EXIT(std::exit(eng::runGame(game, headless(), throws)), ::testing::ExitedWithCode(1),
              "^target-practice: cannot open the window: no display\n$");
}

TEST_F(RunGameDeath, UnknownFirstSceneIsRefusedWithCode2) {
  auto o = headless();
  o.scene = "nowhere";
  auto start = [](eng::Engine& e, const eng::RunOptions& opts) -> std::shared_ptr<void> {
    e.scenes().add("somewhere", [] { return std::unique_ptr<eng::Scene>(); });
    e.scenes().go(*opts.scene, eng::Transition::None);
    return nullptr;
  };
  EXPECT_EXIT(std::exit(eng::runGame(game, o, start)), ::testing::ExitedWithCode(2),
              "target-practice: no scene named \"nowhere\"");
}

// However the run ends, the scenes go while the game they were built by is still
// there: a scene's tear-down may reach it.
struct TearDownCase {
  const char* name;
  bool headless;
  const char* script;
  int code;
};

void PrintTo(const TearDownCase& c, std::ostream* os) { *os << c.name; }

class ScenesGoFirst : public ::testing::TestWithParam<TearDownCase> {};

TEST_P(ScenesGoFirst, WhileTheGameStillExists) {
  const TearDownCase& c = GetParam();
  testing_app::TempDir dir;
  dir.write("tear-down.txt", c.script);
  struct Game {
    bool* alive;
    eng::ListenerHandle boom;
    ~Game() { *alive = false; }
  };
  struct Scene : eng::Scene {
    const bool* gameAlive;
    bool* goneWithGame;
    eng::GroupPtr create() override { return eng::newGroup(nullptr); }
    void clean() override {}
    ~Scene() override { *goneWithGame = *gameAlive; }
  };
  bool gameAlive = false, goneWithGame = false;
  auto start = [&](eng::Engine& e, const eng::RunOptions&) -> std::shared_ptr<void> {
    auto game = std::make_shared<Game>();
    game->alive = &gameAlive;
    gameAlive = true;
    e.scenes().add("range", [&] {
      auto s = std::make_unique<Scene>();
      s->gameAlive = &gameAlive;
      s->goneWithGame = &goneWithGame;
      return s;
    });
    e.scenes().go("range", eng::Transition::None);
    game->boom = e.addScriptCommand("boom", [](const std::vector<std::string>&) -> std::string {
      throw std::runtime_error("the window went away");
    });
    return game;
  };
  eng::RunOptions o;
  o.headless = c.headless;
  o.assets = PLINKAROO_TEST_ASSETS;
  o.script = dir.file("tear-down.txt");
  EXPECT_EQ(eng::runGame(eng::GameInfo{"tp", {}, ""}, o, start), c.code);
  EXPECT_FALSE(gameAlive);
  EXPECT_TRUE(goneWithGame) << "the scene was torn down after its game";
}

INSTANTIATE_TEST_SUITE_P(Runs, ScenesGoFirst,
                         ::testing::Values(TearDownCase{"headless", true, "quit\n", 0},
                                           TearDownCase{"headlessThrows", true, "boom\n", 1},
                                           TearDownCase{"window", false, "quit\n", 0},
                                           TearDownCase{"windowThrows", false, "boom\n", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// --seed starts the engine's generator before the game is started on it.
TEST(RunGame, TheSeedStartsTheEnginesGenerator) {
  eng::RunOptions o;
  o.headless = true;
  o.assets = PLINKAROO_TEST_ASSETS;
  o.script = "/dev/null";
  o.seed = 42;
  std::vector<double> seen;
  auto start = [&seen](eng::Engine& e, const eng::RunOptions&) -> std::shared_ptr<void> {
    for (int i = 0; i < 3; ++i) seen.push_back(e.random().real());
    return nullptr;
  };
  ASSERT_EQ(eng::runGame(eng::GameInfo{"tp", {}, ""}, o, start), 0);
  eng::Random replay(42);
  std::vector<double> want;
  for (int i = 0; i < 3; ++i) want.push_back(replay.real());
  EXPECT_EQ(seen, want);
}

// The drivers of a headless run are SDL's hints: the process environment, which
// other threads may be reading, is never written.
TEST_F(RunGameDeath, HeadlessRunLeavesTheEnvironmentAsItWas) {
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_AUDIODRIVER");
  int code = eng::runGame(game, headless(), [](eng::Engine&, const eng::RunOptions&) { return nullptr; });
  const char* video = std::getenv("SDL_VIDEODRIVER");
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(video, nullptr);
  EXPECT_EQ(audio, nullptr);
}

TEST(GameNames, UsageIsHeadedAndIndentedByTheProgramsNameAndShowsTheGamesOptions) {
  eng::GameInfo game{"tp", {}, ""};
  eng::RunOptions run;
  eng::CommandLine commandLine(game, run);
  commandLine.addOption("docs", "DIR", "", [](const std::string&) { return true; });
  EXPECT_EQ(commandLine.usage(),
            "usage: tp [--help] [--headless] [--script FILE] [--platform NAME]\n"
            "          [--api-level N] [--model NAME] [--screen WxH] [--seed N]\n"
            "          [--scene NAME] [--assets DIR] [--docs DIR]\n");
}

// The program's own variable names the asset folder; the built-in one comes last.
TEST(GameNames, AssetsAreFoundThroughTheProgramsVariable) {
  namespace fs = std::filesystem;
  testing_app::TempDir folder;
  const fs::path& root = folder.path();
  for (const char* dir : {"env/images", "env/sounds", "built/images", "built/sounds"})
    fs::create_directories(root / dir);
  eng::GameInfo game{"target-practice", {}, (root / "built").string()};

  ::unsetenv("TARGET_PRACTICE_ASSETS");
  EXPECT_EQ(eng::findAssets(game, ""), (root / "built").string());
  ::setenv("TARGET_PRACTICE_ASSETS", (root / "env").c_str(), 1);
  EXPECT_EQ(eng::findAssets(game, ""), (root / "env").string());
  EXPECT_EQ(eng::findAssets(game, "given"), "given");
  game.builtInAssets.clear();
  ::unsetenv("TARGET_PRACTICE_ASSETS");
  EXPECT_EQ(eng::findAssets(game, ""), "assets");  // nothing found: the plain name
}

}  // namespace
