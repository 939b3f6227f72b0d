// Runs the game binary headless with a script, as a user or CI would.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "end_to_end/game_process.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public e2e::GameProcessTest {
 protected:
  // Runs the game with the script; returns the exit code.
  int run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    return e2e::runProgram(dir, "--headless --docs \"" + (dir / "docs").string() + "\" --script \"" +
                                    (dir / "script.txt").string() + "\" " + extra)
        .code;
  }
  std::string read(const std::string& name) { return e2e::readFile(dir / name); }
  nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(read(name)); }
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
  for (auto key : {"timers", "sounds", "log", "store", "ads", "menuState"})
    EXPECT_TRUE(a.contains(key)) << key;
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

TEST_F(HeadlessRun, HelpPrintsTheUsageAndExitsZero) {
  EXPECT_EQ(run("quit\n", "--help"), 0);
  EXPECT_NE(read("out.txt").find("usage: plinkaroo"), std::string::npos) << read("out.txt");
  EXPECT_EQ(read("err.txt"), "");
}

// Numbers a script may not hold: each line stops the run at once with code 2,
// instead of hanging, freezing the clock or reaching the physics.
struct BadNumber {
  const char* line;
  const char* message;
};

class BadScriptNumber : public HeadlessRun, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadScriptNumber, StopsWithTheLineNumberAndCode2) {
  EXPECT_EQ(run(std::string("advance 10\n") + GetParam().line + "\nadvance 10\nquit\n", "--scene level1"), 2)
      << read("err.txt");
  std::string err = read("err.txt");
  EXPECT_NE(err.find("script.txt:2: "), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptNumber,
    ::testing::Values(
        BadNumber{"advance inf", "advance needs a number of milliseconds from 0 to 3600000"},
        BadNumber{"advance nan", "advance needs a number of milliseconds from 0 to 3600000"},
        BadNumber{"advance 3600000.5", "advance needs a number of milliseconds from 0 to 3600000"},
        BadNumber{"advance 1e400", "advance needs a number of milliseconds from 0 to 3600000"},
        BadNumber{"advance -1", "advance needs a number of milliseconds from 0 to 3600000"},
        BadNumber{"tap nan nan", "tap needs X and Y numbers from -100000 to 100000"},
        BadNumber{"tap inf -inf", "tap needs X and Y numbers from -100000 to 100000"},
        BadNumber{"tap 600 1e300", "tap needs X and Y numbers from -100000 to 100000"},
        BadNumber{"tap -100000.5 300", "tap needs X and Y numbers from -100000 to 100000"},
        BadNumber{"touch 0 began 600 1e300", "touch needs X and Y numbers from -100000 to 100000"},
        BadNumber{"touch 0 moved nan 300", "touch needs X and Y numbers from -100000 to 100000"},
        BadNumber{"touch 1e20 began 600 300", "touch id must be a whole number that fits an int"},
        BadNumber{"touch 2147483648 began 600 300", "touch id must be a whole number that fits an int"},
        BadNumber{"touch 1.5 began 600 300", "touch id must be a whole number that fits an int"},
        BadNumber{"alert 1e20", "alert needs a 1-based button index or cancel"},
        BadNumber{"alert nan", "alert needs a 1-based button index or cancel"}));

TEST_F(HeadlessRun, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  std::string d = (dir / "d.json").string();
  ASSERT_EQ(run("tap 100000 -100000\ntouch -2147483648 began -100000 100000\ntouch -2147483648 ended 0 0\n"
                "advance 0\nadvance 100\ndump " +
                    d + "\nquit\n",
                "--scene level1"),
            0)
      << read("err.txt");
  EXPECT_EQ(dump("d.json")["scene"], "level1");
}

// Input that never ends a line (a device, a binary file) stops at the line bound
// with code 2, from a file or from standard input, instead of filling the memory.
TEST_F(HeadlessRun, EndlessLineStopsAtTheBoundWithCode2) {
  struct Case {
    const char* args;
    const char* input;
    const char* err;
  };
  for (Case c :
       {Case{"--script /dev/zero", "/dev/null", "plinkaroo: /dev/zero:1: line longer than 65536 bytes\n"},
        Case{"", "/dev/zero", "plinkaroo: <stdin>:1: line longer than 65536 bytes\n"}}) {
    SCOPED_TRACE(c.input);
    auto r =
        e2e::runProgram(dir, "--headless --docs \"" + (dir / "docs").string() + "\" " + c.args, "", c.input);
    EXPECT_EQ(r.code, 2) << "-1: killed after a minute";
    EXPECT_EQ(r.err, c.err);
  }
}

// Command lines that name something that is not there: one message, code 2, and
// no game started on an empty stage.
struct BadStart {
  const char* args;     // added to the command line; {dir} is the test's folder
  const char* message;  // part of the one line on standard error
};

class BadStartInput : public HeadlessRun, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadStartInput, StopsWithAMessageAndCode2) {
  fs::create_directories(dir / "no-sounds" / "images");
  fs::create_directories(dir / "no-images" / "sounds");
  std::string args = GetParam().args;
  std::string expected = GetParam().message;
  for (std::string* t : {&args, &expected})
    for (auto at = t->find("{dir}"); at != std::string::npos; at = t->find("{dir}"))
      t->replace(at, 5, dir.string());
  EXPECT_EQ(run("advance 100\nquit\n", args), 2) << read("err.txt");
  std::string err = read("err.txt");
  EXPECT_NE(err.find(expected), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NO_THROW(nlohmann::json(err).dump()) << "not valid UTF-8: " << err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadStartInput,
    ::testing::Values(BadStart{"--scene nowhere", "plinkaroo: no scene named \"nowhere\""},
                      BadStart{"--scene ''", "plinkaroo: no scene named \"\""},
                      BadStart{"--scene bad\xFFname", "plinkaroo: no scene named \"bad\xEF\xBF\xBDname\""},
                      BadStart{"--script {dir}", "plinkaroo: cannot read script {dir}: it is a folder"},
                      BadStart{"--script {dir}/none.txt", "plinkaroo: cannot read script {dir}/none.txt"},
                      BadStart{"--assets /nonexistent",
                               "looked in /nonexistent; name the folder with --assets DIR"},
                      BadStart{"--assets {dir}/no-sounds",
                               "(a folder with images/ and sounds/): looked in {dir}/no-sounds"},
                      BadStart{"--assets {dir}/no-images",
                               "(a folder with images/ and sounds/): looked in {dir}/no-images"}));

// An asset folder whose path is not valid UTF-8 and which lacks the logo: the
// game runs, logs that file once, and the dump stays valid JSON.
TEST_F(HeadlessRun, MissingImageIsLoggedAndTheDumpStaysValidJson) {
  fs::path assets = dir / "assets-\xFF";
  fs::create_directories(assets / "images");
  fs::create_directory_symlink(fs::path(PLINKAROO_TEST_ASSETS) / "sounds", assets / "sounds");
  for (auto& f : fs::recursive_directory_iterator(fs::path(PLINKAROO_TEST_ASSETS) / "images")) {
    auto rel = fs::relative(f.path(), fs::path(PLINKAROO_TEST_ASSETS) / "images");
    if (f.is_directory())
      fs::create_directories(assets / "images" / rel);
    else if (rel != "plinkaroo-logo.png")
      fs::create_symlink(f.path(), assets / "images" / rel);
  }
  std::string d = (dir / "d.json").string();
  ASSERT_EQ(run("advance 500\ndump " + d + "\nquit\n", "--assets \"" + assets.string() + "\""), 0)
      << read("err.txt");
  auto a = dump("d.json");
  EXPECT_EQ(a["scene"], "main-screen");
  std::string line = "image: cannot read " + (dir / "assets-\xEF\xBF\xBD/images/plinkaroo-logo.png").string();
  EXPECT_EQ(std::count(a["log"].begin(), a["log"].end(), line), 1) << a["log"];
}

TEST_F(HeadlessRun, QuitDuringASceneChangeEndsCleanly) {
  // The MENU tab, then a setup button: quitting before the 450 ms tear-down has run
  // leaves the outgoing scene's clean to the shutdown.
  struct Case {
    const char* scene;
    int quitAfterMs;  // after the setup button
  };
  const Case cases[] = {
      {"level1", 100},            // out of a play scene into its loading scene
      {"level1", 449},            // the last frame before the tear-down
      {"level1", 600},            // out of the loading scene into the play scene
      {"level1-bomb-toss", 100},  // a toss mode: its launch timer is running too
      {"main-screen", 100},       // not a play scene
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.quitAfterMs));
    std::string script =
        "tap 244 563\nadvance 1000\ntap 532 222\nadvance " + std::to_string(c.quitAfterMs) + "\nquit\n";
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
