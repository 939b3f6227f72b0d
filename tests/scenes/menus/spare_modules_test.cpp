// The spare modules beside the menus: the gate-less more-games screen and the
// reusable parental gate.
#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "app/scene_registry.h"
#include "libs/parental-gate/gate1.h"

namespace {

using testing_app::Game;

// Enters scenes directly by name instead of through the menus, and tries out a reusable gate. The
// gate fixture lays the gate over the running game and counts the touches that get through to a
// screen listener. Whoever shows the gate passes a state string, and a tap on the pass spot acts
// on that string: three known values hide the gate, while the others tried here leave it up.
TEST(SpareModules, LoadByNameThoughNothingLeadsThere) {
  Game g;
  for (const char* name : {"apps-screen orig", "libs.parental-gate.gate1", "main copy", "main copy 2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(g.engine->scenes().has(name));
    EXPECT_TRUE(g.engine->scenes().go(name, eng::Transition::None));
    EXPECT_EQ(g.scene(), name);
    g.advance(100);
  }
}

TEST(AppsScreenOrig, BannersActFromTheFirstTouch) {
  Game g;
  g.engine->scenes().go("apps-screen orig", eng::Transition::None);
  EXPECT_EQ(g.find("parentalGatePass"), nullptr);
  g.tap(256, 95);
  ASSERT_EQ(g.app->storePopups().requests().size(), 1u);
  // The banner's own click; nothing was tapped on the way here.
  EXPECT_EQ(g.plays(), 1);
  g.tap(512, 565);
  EXPECT_EQ(g.scene(), "main-screen");
}

// Members are built in the order declared. The gate needs the engine inside g, and the listener
// counts into beneath, so both must come before what uses them.
class Gate1Test : public ::testing::Test {
 protected:
  // At this size 168 more units of height are visible than the layout's 600, 84 above and 84
  // below.
  Game g{{.screenW = 1024, .screenH = 768}};
  parental_gate::Gate1 gate{*g.engine};
  int beneath = 0;
  eng::ListenerHandle screen = g.engine->touches().addScreenListener([this](const eng::TouchEvent& ev) {
    if (ev.phase == eng::TouchPhase::Began) ++beneath;
    return true;
  });
  void pass() { g.tap(512 - 75, 300 + 96); }
  void back() { g.tap(512, 300 - 120); }
};

TEST_F(Gate1Test, HiddenWhenLoadedAndBuiltOnTop) {
  EXPECT_FALSE(gate.shown());
  EXPECT_EQ(gate.state(), "none");
  auto& stage = g.engine->stage();
  EXPECT_EQ(stage.child(stage.numChildren() - 1).get(), gate.group().get());
  EXPECT_EQ(gate.picture()->file, "libs/parental-gate/Parental-Gate_512x384.png");
  auto* backdrop = dynamic_cast<eng::RectShape*>(gate.group()->child(0).get());
  ASSERT_TRUE(backdrop);
  auto b = backdrop->contentBounds();  // the whole visible screen, margins included
  EXPECT_EQ(b.yMin, -84);
  EXPECT_EQ(b.yMax, 684);
  EXPECT_DOUBLE_EQ(backdrop->alpha, 0.75);
}

TEST_F(Gate1Test, PictureAndHotSpotsSitAboutTheContentCentre) {
  struct Piece {
    const char* what;
    const eng::DisplayObject* obj;
    double cx, cy, w, h;
  };
  const Piece pieces[] = {
      {"picture", gate.picture().get(), 512, 300, 512, 384},
      {"pass hot spot", g.find("gatePass"), 512 - 75, 300 + 96, 100, 100},
      {"back hot spot", g.find("gateBack"), 512, 300 - 120, 90, 90},
  };
  for (const auto& p : pieces) {
    SCOPED_TRACE(p.what);
    ASSERT_NE(p.obj, nullptr);
    auto b = p.obj->contentBounds();
    EXPECT_DOUBLE_EQ((b.xMin + b.xMax) / 2, p.cx);
    EXPECT_DOUBLE_EQ((b.yMin + b.yMax) / 2, p.cy);
    EXPECT_DOUBLE_EQ(b.width(), p.w);
    EXPECT_DOUBLE_EQ(b.height(), p.h);
  }
  auto* backdrop = dynamic_cast<eng::RectShape*>(gate.group()->child(0).get());
  ASSERT_TRUE(backdrop);
  auto b = backdrop->contentBounds();
  EXPECT_EQ(b.xMin, 0);
  EXPECT_EQ(b.xMax, 1024);
  EXPECT_EQ(backdrop->fill.r + backdrop->fill.g + backdrop->fill.b, 0) << "black";
}

TEST_F(Gate1Test, PassActsOnlyInItsThreeStates) {
  int boards = 0;
  gate.onShowBoards = [&] { ++boards; };
  struct Case {
    const char* state;
    bool hides;
  };
  for (Case c : {Case{"none", false}, Case{"showSomethingElse", false}, Case{"showMoreGamesScreen", true},
                 Case{"showFreeAdsPopup", true}, Case{"showLeaderboard", true}}) {
    SCOPED_TRACE(c.state);
    gate.showParentalGateFunction(c.state);
    EXPECT_EQ(gate.state(), c.state);
    pass();
    EXPECT_EQ(gate.shown(), !c.hides);
    // Puts away the gate for the states that leave it up, so each round starts hidden; after the
    // others it is called on a gate already hidden.
    gate.hideParentalGateFunction();
  }
  EXPECT_EQ(boards, 1);
  EXPECT_EQ(g.plays(), 0);  // the reusable gate plays no sound
}

TEST_F(Gate1Test, BackHidesInAnyState) {
  // In this state the pass spot does nothing, but back still works.
  gate.showParentalGateFunction("none");
  g.touch(eng::TouchPhase::Began, 512, 180);
  EXPECT_TRUE(gate.shown());  // the start of a touch does nothing
  g.touch(eng::TouchPhase::Ended, 512, 180);
  EXPECT_FALSE(gate.shown());
}

TEST_F(Gate1Test, TouchesOutsideTheHotSpotsReachWhatLiesBeneath) {
  gate.showParentalGateFunction("showMoreGamesScreen");
  g.tap(800, 500);
  g.tap(512, 300);  // on the picture
  // Even the tap on the picture falls through: unlike the gate of the more-games screen, this
  // backdrop takes no touches.
  EXPECT_EQ(beneath, 2);
  pass();
  EXPECT_EQ(beneath, 2);  // hot spots take their touches
}

}  // namespace
