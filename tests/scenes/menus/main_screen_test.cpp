// The main screen: drawing order, tear-down and its timers.
#include "scenes/menus/main_screen.h"

#include <gtest/gtest.h>

#include "app/app_harness.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;

// Checks the main screen inside the running game: what is drawn above what, what its tear-down
// gives back, and how its garbage runs and rate offer are timed. The helper hands out the current
// scene as the main screen, and the tests leave it by tapping through the menu. A screen that was
// left lives on for 450 ms while the next one comes in, so values read just after leaving differ
// from those read once that time is over.
menus::MainScreen& mainScreen(Game& g) {
  auto* s = dynamic_cast<menus::MainScreen*>(g.engine->scenes().current());
  EXPECT_NE(s, nullptr);
  return *s;
}

TEST(MainScreen, DrawingOrder) {
  Game g;
  auto& view = *g.engine->scenes().view();
  ASSERT_EQ(view.numChildren(), 1u);
  auto& kids = dynamic_cast<eng::Group&>(*view.child(0)).children();
  ASSERT_EQ(kids.size(), 5u);
  auto* bricks = dynamic_cast<eng::Image*>(kids[0].get());
  auto* logo = dynamic_cast<eng::Image*>(kids[1].get());
  ASSERT_TRUE(bricks && logo);
  EXPECT_EQ(bricks->file, "bricks.png");
  EXPECT_EQ(bricks->width, 1100);  // natural size
  EXPECT_EQ(logo->file, "plinkaroo-logo.png");
  for (auto* img : {bricks, logo}) {
    EXPECT_EQ(img->x, 512);
    EXPECT_EQ(img->y, 300);
  }
  EXPECT_EQ(kids[2].get(), mainScreen(g).tabMenu()->group().get());
  struct Bar {
    size_t index;
    double xMin;
  };
  // The black bars lie just outside the 1024 wide layout, at -100..0 and 1024..1124. Being drawn
  // after the menu, they cover whatever of it reaches past the edges.
  for (Bar b : {Bar{3, -100}, Bar{4, 1024}}) {  // left, then right
    auto* r = dynamic_cast<eng::RectShape*>(kids[b.index].get());
    ASSERT_TRUE(r);
    auto bounds = r->contentBounds();
    EXPECT_EQ(bounds.xMin, b.xMin);
    EXPECT_EQ(bounds.width(), 100);
    EXPECT_EQ(bounds.yMin, -300);
    EXPECT_EQ(bounds.yMax, 900);
    EXPECT_EQ(r->fill.a, 255);
    EXPECT_EQ(r->fill.r + r->fill.g + r->fill.b, 0);
  }
  auto& menu = *mainScreen(g).tabMenu()->group();
  EXPECT_EQ(menu.child(menu.numChildren() - 1)->id, "moreGames");
  // a toggle raises again: the bars stay on top
  g.tapId("menuButtonID");
  EXPECT_EQ(kids[2].get(), &menu);
  EXPECT_EQ(kids[4]->contentBounds().xMin, 1024);
}

TEST(MainScreen, CleanReleasesEverything) {
  Game g;
  auto& screen = mainScreen(g);
  auto menuGroup = screen.tabMenu()->group();
  int stops = g.engine->audio().stopAllCount();
  size_t timers = g.engine->timers().pendingCount();
  g.tapId("menuButtonID");
  g.advance(300);
  g.tapId("setup1ButtonID");
  g.advance(440);
  // The last use of screen: the scene is dropped with the tear-down, and menuGroup keeps the group
  // readable after that.
  EXPECT_TRUE(screen.tabMenu());
  EXPECT_EQ(menuGroup->numChildren(), 32u);
  g.advance(30);  // torn down 450 ms after the change (and the scene dropped)
  EXPECT_EQ(menuGroup->numChildren(), 0u);
  EXPECT_EQ(menuGroup->parent(), nullptr);
  EXPECT_EQ(g.engine->audio().stopAllCount(), stops + 1);
  EXPECT_TRUE(g.engine->audio().loadedNames().empty());
  EXPECT_LE(g.engine->timers().pendingCount(), timers);
  EXPECT_TRUE(g.dump()["menuState"].is_null());  // the loading scene has no menu
}

TEST(MainScreen, RepeatedVisitsLeaveOneGarbageTimer) {
  Game g;
  for (int i = 0; i < 3; ++i) {
    g.tapId("menuButtonID");
    g.advance(300);
    g.tapId("moreGames");
    g.advance(500);
    g.tapId("parentalGateBack");
    g.advance(500);
    ASSERT_EQ(g.scene(), "main-screen");
  }
  int before = g.engine->garbageCollections();
  g.advance(10'050);
  // One repeating timer gives two runs in this time. Timers left over from the earlier visits
  // would add their own.
  EXPECT_EQ(g.engine->garbageCollections() - before, 2);
}

TEST(MainScreen, RateOfferTimerOnlyWhenTheFileExists) {
  Game fresh;
  EXPECT_FALSE(mainScreen(fresh).rateOfferPending());

  // The start is held back so the file is there first; whether the timer is set is already settled
  // when startApp() returns.
  Game g({.start = false});
  g.docs.write("appRate.txt", "1");
  g.startApp();
  EXPECT_TRUE(mainScreen(g).rateOfferPending());
  // left after 2000 ms: the offer still runs while the next scene fades in
  g.advance(1500);
  g.tapId("menuButtonID");
  g.advance(300);
  g.tapId("setup1ButtonID");
  // The waits add up to 2100 ms, and only the last 300 belong to the 450 ms change, so the old
  // screen has not been torn down yet.
  g.advance(300);
  EXPECT_EQ(g.docs.read("appRate.txt"), "2");  // offline here: counted
}

}  // namespace
