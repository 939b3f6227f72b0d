// Starting the program in the environments users have: no SDL driver chosen, no
// display at all, a driver chosen by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "end_to_end/game_process.h"

namespace {

class StartUp : public e2e::GameProcessTest {
 protected:
  std::string script(const std::string& lines) {
    std::ofstream(dir / "script.txt") << lines;
    return " --docs \"" + (dir / "docs").string() + "\" --script \"" + (dir / "script.txt").string() + "\"";
  }
};

// Nothing in the environment names a driver: the headless run picks its own and
// plays. Several starts, as a race at start-up shows only now and then.
TEST_F(StartUp, HeadlessRunsWithNoDriverInTheEnvironment) {
  const std::string args = "--headless" + script("advance 600\ntap 244 556\nadvance 400\nquit\n");
  for (int i = 0; i < 8; ++i) {
    auto r = e2e::runProgram(dir, args, "-u SDL_VIDEODRIVER -u SDL_AUDIODRIVER");
    ASSERT_EQ(r.code, 0) << "start " << i << ": " << r.err;
  }
}

// Without --headless: no display found ends the run at once with code 1; a driver
// the user chose is used, even one without a screen.
struct DisplayCase {
  const char* env;
  int code;
  const char* err;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "env " << c.env; }

class WindowStart : public StartUp, public ::testing::WithParamInterface<DisplayCase> {};

// Without WAYLAND_DISPLAY, Wayland's client library still tries the compositor's
// default socket in XDG_RUNTIME_DIR, which a Wayland desktop has: the runs get a
// runtime folder of their own, so no window opens on the desktop of whoever runs
// the tests.
TEST_P(WindowStart, EndsOrRunsAsTheEnvironmentSays) {
  auto r = e2e::runProgram(dir, script("advance 100\nquit\n"),
                           "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=\"" +
                               dir.string() + "\" SDL_AUDIODRIVER=dummy " + GetParam().env);
  EXPECT_EQ(r.code, GetParam().code) << r.err;
  // Libraries probing for a display may print their own lines before ours.
  EXPECT_TRUE(r.err.ends_with(GetParam().err)) << r.err;
  if (!*GetParam().err) {
    EXPECT_EQ(r.err.find("plinkaroo:"), std::string::npos) << r.err;
  }
}

const char* const kNoDisplay = "plinkaroo: no display found; use --headless to play without a window\n";

INSTANTIATE_TEST_SUITE_P(Environments, WindowStart,
                         ::testing::Values(DisplayCase{"", 1, kNoDisplay},
                                           DisplayCase{"DISPLAY=:65000", 1, kNoDisplay},  // no server there
                                           DisplayCase{"WAYLAND_DISPLAY=plinkaroo-none", 1, kNoDisplay},
                                           DisplayCase{"SDL_VIDEODRIVER=dummy", 0, ""}));

}  // namespace
