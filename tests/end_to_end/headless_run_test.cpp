// Runs the game binary headless with a script, as a user or CI would.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plinkaroo-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with the script; returns the exit code.
  int run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string("\"") + PLINKAROO_BINARY + "\" --headless --docs \"" + (dir / "docs").string() +
                      "\" --script \"" + (dir / "script.txt").string() + "\" " + extra + " > \"" +
                      (dir / "out.txt").string() + "\" 2> \"" + (dir / "err.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(read(name)); }

  fs::path dir;
};

TEST_F(HeadlessRun, ScriptDrivesTheGameAndTheDumpShowsIt) {
  std::string d = (dir / "d1.json").string(), d2 = (dir / "d2.json").string();
  ASSERT_EQ(run("advance 500\ndump " + d + "\ntap 244 556\nadvance 300\ndump " + d2 + "\nquit\n"), 0)
      << read("err.txt");
  auto a = nlohmann::json::parse(std::ifstream(d));
  EXPECT_EQ(a["scene"], "main-screen");
  EXPECT_DOUBLE_EQ(a["time_ms"].get<double>(), 500);
  EXPECT_EQ(a["tree"]["kind"], "group");
  EXPECT_TRUE(a["alert"].is_null());
  for (auto key : {"timers", "sounds", "log", "store", "ads", "menuState"}) EXPECT_TRUE(a.contains(key)) << key;
  auto b = nlohmann::json::parse(std::ifstream(d2));
  EXPECT_EQ(b["menuState"], "up");  // the MENU tab opened the panel
  EXPECT_GE(b["sounds"]["plays"]["buttonpress.wav"].get<int>(), 1);
}

TEST_F(HeadlessRun, BadLineStopsWithItsNumberAndExitCode2) {
  EXPECT_EQ(run("advance 10\n# fine\nwiggle 3\nadvance 10\n"), 2);
  EXPECT_NE(read("err.txt").find(":3:"), std::string::npos) << read("err.txt");
}

TEST_F(HeadlessRun, BadCommandLineIsRefused) {
  EXPECT_EQ(run("quit\n", "--screen huge"), 2);
  EXPECT_EQ(run("quit\n", "--frobnicate 1"), 2);
}

TEST_F(HeadlessRun, QuitDuringASceneChangeEndsCleanly) {
  // The MENU tab, then a setup button: quitting before the 450 ms tear-down has run
  // leaves the outgoing scene's clean to the shutdown.
  struct Case {
    const char* scene;
    int quitAfterMs;  // after the setup button
  };
  const Case cases[] = {
      {"level1", 100},               // out of a play scene into its loading scene
      {"level1", 449},               // the last frame before the tear-down
      {"level1", 600},               // out of the loading scene into the play scene
      {"level1-bomb-toss", 100},     // a toss mode: its launch timer is running too
      {"main-screen", 100},          // not a play scene
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.quitAfterMs));
    std::string script = "tap 244 563\nadvance 1000\ntap 532 222\nadvance " + std::to_string(c.quitAfterMs) +
                         "\nquit\n";
    EXPECT_EQ(run(script, std::string("--scene ") + c.scene), 0) << read("err.txt");
  }
}

struct Pixel {
  Uint8 r, g, b;
};

Pixel pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
  Pixel px{p[0], p[1], p[2]};
  SDL_FreeSurface(rgb);
  return px;
}

TEST_F(HeadlessRun, ScreenshotIsLetterboxedOnAWideScreen) {
  std::string shot = (dir / "wide.png").string();
  ASSERT_EQ(run("advance 500\nscreenshot " + shot + "\nquit\n", "--screen 1280x600"), 0) << read("err.txt");
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 600);
  // Beyond the content's left and right edges lie the dark margin images.
  for (int x : {10, 120, 1160, 1270}) {
    Pixel p = pixelAt(s, x, 300);
    EXPECT_LT(p.r + p.g + p.b, 150) << "x " << x;
  }
  // Inside, the brick wall: warm and not dark.
  Pixel wall = pixelAt(s, 128 + 30, 60);
  EXPECT_GT(wall.r, wall.b);
  EXPECT_GT(wall.r + wall.g + wall.b, 90);
  SDL_FreeSurface(s);
}

}  // namespace
