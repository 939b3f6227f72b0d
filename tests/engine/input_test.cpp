// Touch routing: consumption, focus, hidden objects, screen-wide listeners; keys.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class TouchTest : public ::testing::Test {
 protected:
  // Queued touches are delivered when a frame runs, so each call sends one event and its listeners
  // have finished by the time it returns.
  void touch(eng::TouchPhase p, double x, double y, int id = 0) {
    e.queueTouch(id, p, x, y);
    e.runFrame();
  }
  eng::Engine e{eng::EngineOptions{}};
  std::vector<std::string> got;
};

TEST_F(TouchTest, TopmostTakerConsumesAndScreenListenersGetTheRest) {
  auto below = eng::newRect(&e.stage(), 0, 0, 100, 100);
  // Added later, so it lies on top. The two overlap from 50 to 100 on both axes, which puts the
  // touch at 75, 75 inside both.
  auto above = eng::newRect(&e.stage(), 50, 50, 100, 100);
  below->setTouchListener([&](const eng::TouchEvent&) {
    got.push_back("below");
    return true;
  });
  above->setTouchListener([&](const eng::TouchEvent&) {
    got.push_back("above");
    return false;
  });
  auto screen = e.touches().addScreenListener([&](const eng::TouchEvent&) {
    got.push_back("screen");
    return true;
  });
  touch(eng::TouchPhase::Began, 75, 75);  // above declines, below takes it
  // Hits neither rectangle, so it reaches the screen listener. The first touch did not, because
  // below returned true.
  touch(eng::TouchPhase::Began, 300, 300);
  EXPECT_EQ(got, (std::vector<std::string>{"above", "below", "screen"}));
}

TEST_F(TouchTest, HiddenObjectsTakeNoTouchesUnlessHitTestable) {
  auto grp = eng::newGroup(&e.stage());
  auto r = eng::newRect(grp.get(), 0, 0, 100, 100);
  r->setTouchListener([&](const eng::TouchEvent&) {
    got.push_back("r");
    return true;
  });
  auto screen = e.touches().addScreenListener([&](const eng::TouchEvent&) {
    got.push_back("screen");
    return true;
  });
  // Hiding the group hides r with it although r's own flag is still set, so the touch goes to the
  // screen listener.
  grp->visible = false;
  touch(eng::TouchPhase::Began, 50, 50);
  grp->visible = true;
  r->visible = false;
  // hitTestable makes up for the object's own hidden state; the group was made visible again
  // first.
  r->hitTestable = true;
  touch(eng::TouchPhase::Began, 50, 50);
  EXPECT_EQ(got, (std::vector<std::string>{"screen", "r"}));
}

TEST_F(TouchTest, FocusedObjectGetsLaterPhasesAnywhere) {
  auto r = eng::newRect(&e.stage(), 0, 0, 10, 10);
  r->setTouchListener([&](const eng::TouchEvent& ev) {
    got.push_back(eng::phaseName(ev.phase));
    // Focus ties this object to one touch id. Without it the move to 500, 500, far outside the 10
    // by 10 rectangle, would go to the screen listener.
    if (ev.phase == eng::TouchPhase::Began) e.touches().setFocus(r.get(), ev.id);
    return true;
  });
  auto screen = e.touches().addScreenListener([&](const eng::TouchEvent&) {
    got.push_back("screen");
    return true;
  });
  touch(eng::TouchPhase::Began, 5, 5);
  touch(eng::TouchPhase::Moved, 500, 500);
  touch(eng::TouchPhase::Ended, 500, 500);
  touch(eng::TouchPhase::Began, 500, 500);  // focus ended with the touch
  EXPECT_EQ(got, (std::vector<std::string>{"began", "moved", "ended", "screen"}));
}

TEST_F(TouchTest, ListenerRemovingItsObjectIsSafe) {
  auto r = eng::newRect(&e.stage(), 0, 0, 10, 10);
  auto r2 = eng::newRect(&e.stage(), 0, 0, 10, 10);
  // r2 is on top and is removed while its own listener runs. Returning false lets routing carry on
  // to r, which has just been removed too and must not be called.
  r2->setTouchListener([&](const eng::TouchEvent&) {
    r2->removeSelf();
    r->removeSelf();
    return false;
  });
  r->setTouchListener([&](const eng::TouchEvent&) {
    got.push_back("r");
    return true;
  });
  touch(eng::TouchPhase::Began, 5, 5);
  EXPECT_TRUE(got.empty());
}

TEST(Keys, UnhandledKeysGetTheDefaultHandling) {
  eng::KeyRouter keys;
  std::vector<std::string> got;
  // Runs only when no listener returned true, so the first "back" leaves no entry in got.
  keys.setDefault([&](const eng::KeyEvent& k) { got.push_back("default " + k.name); });
  auto h = keys.add([&](const eng::KeyEvent& k) { return k.name == "back"; });
  EXPECT_TRUE(keys.dispatch({"back", eng::KeyPhase::Down}));
  EXPECT_FALSE(keys.dispatch({"a", eng::KeyPhase::Down}));
  // With its listener gone, the same key now falls through to the default.
  h.reset();
  keys.dispatch({"back", eng::KeyPhase::Down});
  EXPECT_EQ(got, (std::vector<std::string>{"default a", "default back"}));
}

}  // namespace
