// The main screen's tab menu in a real window that the player makes taller during
// play: the screen the scenes were built for stays, the window shows it scaled to
// fit, and only what the picture shows takes a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_harness.h"
#include "engine/window.h"
#include "scenes/menus/tab_menu.h"
#include "support/window_driver.h"

namespace {

using testing_app::Game;

const menus::TabMenu& menuOf(Game& g) {
  auto* host = dynamic_cast<menus::TabMenuHost*>(g.engine->scenes().current());
  EXPECT_NE(host, nullptr);
  return *host->tabMenu();
}

constexpr double kClosedY = 535, kOpenY = 120;
// The window grows from 1024 x 600 to 1024 x 800: the picture keeps its size and
// sits 100 points down, between bars 100 high.
constexpr int kTallW = 1024, kTallH = 800, kTop = 100;

// A click at a window point and what it should have done: the button that acted,
// or none.
struct Click {
  const char* where;
  int x, y;
  const char* acted;    // "" for nothing
  const char* leadsTo;  // a scene button's loading scene
};

// The closed panel: only its top strip shows, at window y 635 to 700; below the
// picture lie the two button rows that a taller screen would show.
const Click kClosedClicks[] = {
    {"the MENU tab", 244, 563 + kTop, "menuButtonID", ""},
    {"plain strip", 600, 570 + kTop, "", ""},
    {"bottom bar, where Setup 1 lies", 342, 637 + kTop, "", ""},
    {"bottom bar, where Setup 4 lies", 912, 637 + kTop, "", ""},
    {"bottom bar, where Sound On lies", 122, 637 + kTop, "", ""},
    {"bottom bar, where Setup 6 lies", 532, 690 + kTop, "", ""},
    {"top bar", 342, 50, "", ""},
};

// The open panel fills the picture from content y 120 down.
const Click kOpenClicks[] = {
    {"Setup 16", 912, 402 + kTop, "setup16ButtonID", "loadlevel16"},
    {"Toss 100, the lowest row", 912, 562 + kTop, "setup1hButtonID", "loadlevel1-toss100"},
    {"the MENU tab", 244, 148 + kTop, "menuButtonID", ""},
    {"plain panel below Toss 50", 600, 590 + kTop, "", ""},
    {"bottom bar", 912, 650 + kTop, "", ""},
    {"bottom bar, just below the picture", 342, 600 + kTop, "", ""},
    {"top bar", 342, 60, "", ""},
};

// A game on the main screen in a window that opened at the screen's size.
struct WindowedGame {
  Game game;
  eng::Window window{*game.engine, 1024, 600};

  void click(int x, int y) {
    testing_app::clickWindow(window, x, y);
    game.frame();
  }
};

void checkClick(WindowedGame& w, const Click& c, const std::string& stateBefore) {
  SCOPED_TRACE(c.where);
  Game& g = w.game;
  const menus::TabMenu& menu = menuOf(g);
  int clicks = g.plays();
  w.click(c.x, c.y);
  std::string acted = c.acted;
  EXPECT_EQ(g.plays() - clicks, acted.empty() ? 0 : 1) << "clicks heard";
  EXPECT_EQ(g.scene(), *c.leadsTo ? c.leadsTo : "main-screen");
  std::string stateAfter = stateBefore;
  if (acted == "menuButtonID") stateAfter = stateBefore == "down" ? "up" : "down";
  if (*c.leadsTo) stateAfter = "down";  // a scene button closes the panel
  EXPECT_EQ(menu.state(), stateAfter);
}

struct State {
  const char* name;
  // Brings a fresh game into the state, resizing the window on the way.
  void (*reach)(WindowedGame&);
  double restY;
  const char* menuState;
};

const State kStates[] = {
    {"closed",
     [](WindowedGame& w) {
       w.game.advance(300);
       testing_app::resizeWindow(w.window, kTallW, kTallH);
     },
     kClosedY, "down"},
    {"open",
     [](WindowedGame& w) {
       w.click(244, 563);
       w.game.advance(300);
       testing_app::resizeWindow(w.window, kTallW, kTallH);
     },
     kOpenY, "up"},
    {"resized while it opens",
     [](WindowedGame& w) {
       w.click(244, 563);
       w.game.advance(100);
       testing_app::resizeWindow(w.window, kTallW, kTallH);
       w.game.advance(200);
     },
     kOpenY, "up"},
    {"resized while it closes",
     [](WindowedGame& w) {
       w.click(244, 563);
       w.game.advance(300);
       w.click(244, 148);
       w.game.advance(50);
       testing_app::resizeWindow(w.window, kTallW, kTallH);
       w.game.advance(200);
     },
     kClosedY, "down"},
};

TEST(TabMenuInAResizedWindow, OnlyWhatThePictureShowsTakesAClick) {
  for (const State& s : kStates) {
    SCOPED_TRACE(s.name);
    bool closed = std::string(s.menuState) == "down";
    for (const Click& c : closed ? std::vector<Click>(std::begin(kClosedClicks), std::end(kClosedClicks))
                                 : std::vector<Click>(std::begin(kOpenClicks), std::end(kOpenClicks))) {
      WindowedGame w;
      s.reach(w);
      const menus::TabMenu& menu = menuOf(w.game);
      ASSERT_EQ(menu.state(), s.menuState);
      ASSERT_DOUBLE_EQ(menu.group()->y, s.restY) << "the panel rests where the screen it was built for says";
      checkClick(w, c, s.menuState);
    }
  }
}

TEST(TabMenuInAResizedWindow, TheMenuTabOpensAndClosesThePanelAsBefore) {
  WindowedGame w;
  testing_app::resizeWindow(w.window, kTallW, kTallH);
  const menus::TabMenu& menu = menuOf(w.game);
  w.click(244, 563 + kTop);
  w.game.advance(300);
  EXPECT_EQ(menu.state(), "up");
  EXPECT_DOUBLE_EQ(menu.group()->y, kOpenY);
  w.click(244, 148 + kTop);
  w.game.advance(200);
  EXPECT_EQ(menu.state(), "down");
  EXPECT_DOUBLE_EQ(menu.group()->y, kClosedY);
  EXPECT_EQ(w.game.plays(), 2);
}

// The taller window shows the same picture, 100 points down, and the bars stay
// black: the closed panel's lower rows do not show in the bottom one.
TEST(TabMenuInAResizedWindow, TheTallerWindowShowsTheSamePicture) {
  WindowedGame w;
  w.game.advance(300);
  auto closed = testing_app::windowFrame(w.window);
  ASSERT_TRUE(closed);
  testing_app::resizeWindow(w.window, kTallW, kTallH);
  auto tall = testing_app::windowFrame(w.window);
  ASSERT_TRUE(tall);
  EXPECT_EQ(testing_app::rowsDiffering(tall.get(), 0, kTop, closed.get()), 0);
  EXPECT_EQ(testing_app::litPixels(tall.get(), 0, 0, kTallW, kTop), 0) << "top bar";
  EXPECT_EQ(testing_app::litPixels(tall.get(), 0, kTop + 600, kTallW, kTallH), 0) << "bottom bar";

  // Opened in the tall window, the panel looks as it does in a window of the
  // screen's own size.
  w.click(244, 563 + kTop);
  w.game.advance(300);
  auto openTall = testing_app::windowFrame(w.window);
  ASSERT_TRUE(openTall);
  testing_app::resizeWindow(w.window, 1024, 600);
  auto open = testing_app::windowFrame(w.window);
  ASSERT_TRUE(open);
  EXPECT_EQ(testing_app::rowsDiffering(openTall.get(), 0, kTop, open.get()), 0);
}

}  // namespace
