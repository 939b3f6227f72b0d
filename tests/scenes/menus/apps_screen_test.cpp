// The more-games screen and its parental gate.
#include "scenes/menus/apps_screen.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/app_harness.h"
#include "scenes/menus/sibling_games.h"
#include "support/rgba.h"

namespace {

using testing_app::Game;

// Takes the more-games screen through a visit: the gate that covers it on entry, the hot spots
// that lift it or lead back, the banners and Close button beneath, and the table of games behind
// the banners. The fixture reaches the screen by taps from the main screen; the tests then send
// touches and compare the gate's visibility, its state string, the click count and the current
// scene. Time is advanced by hand because a change of screen runs for 450 ms, and attempts to
// leave during it are turned down.
constexpr double kPassX = 437, kPassY = 396, kBackX = 512, kBackY = 180;

class AppsScreenTest : public ::testing::Test {
 protected:
  Game g;
  // Opens the menu and presses More Games; returns with the change just begun.
  void enter() {
    g.tapId("menuButtonID");
    // Longer than the menu's 200 ms opening slide, so More Games rests in its final place when it
    // is tapped.
    g.advance(300);
    g.tapId("moreGames");
    // ASSERT macros need a function that returns void, and they return from this helper only.
    ASSERT_EQ(g.scene(), "apps-screen");
  }
  // A cast to a reference throws std::bad_cast when another scene is current, so this is for use
  // only while the more-games screen is up.
  menus::AppsScreen& screen() { return dynamic_cast<menus::AppsScreen&>(*g.engine->scenes().current()); }
  // Picks the child drawn last, which is the newest scene. During a change the view still holds
  // the scene being left below it, so the same call names another group once a change has begun.
  eng::Group& sceneGroup() {
    auto& view = *g.engine->scenes().view();
    return dynamic_cast<eng::Group&>(*view.child(view.numChildren() - 1));
  }
  void passGate() {
    g.touch(eng::TouchPhase::Began, kPassX, kPassY);
    g.touch(eng::TouchPhase::Ended, kPassX, kPassY);
  }
  size_t popups() { return g.app->storePopups().requests().size(); }
};

TEST_F(AppsScreenTest, GateShowsAtOnceAboveEverything) {
  enter();
  auto gate = screen().gate();
  ASSERT_TRUE(gate);
  auto& stage = g.engine->stage();
  EXPECT_EQ(stage.child(stage.numChildren() - 1).get(), gate.get());  // above the margin images
  EXPECT_TRUE(gate->visible);
  EXPECT_EQ(gate->alpha, 1);
  EXPECT_EQ(sceneGroup().alpha, 0);  // the screen itself fades in beneath
  EXPECT_EQ(screen().gateState(), "none");

  ASSERT_EQ(gate->numChildren(), 4u);
  auto* backdrop = dynamic_cast<eng::RectShape*>(gate->child(0).get());
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->id, "Parental Gate Back");
  EXPECT_DOUBLE_EQ(backdrop->alpha, 0.85);
  auto b = backdrop->contentBounds();
  EXPECT_EQ(b.xMin, 0);
  EXPECT_EQ(b.yMin, 0);
  EXPECT_EQ(b.xMax, 1024);
  EXPECT_EQ(b.yMax, 600);
  auto* picture = dynamic_cast<eng::Image*>(gate->child(1).get());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->file, "Parental-Gate_512x384.png");
  EXPECT_EQ(picture->x, 512);
  EXPECT_EQ(picture->y, 300);
  EXPECT_EQ(picture->width, 512);
  EXPECT_EQ(picture->height, 384);
  struct Spot {
    size_t index;
    double x, y, size;
  };
  for (Spot s : {Spot{2, kPassX, kPassY, 100}, Spot{3, kBackX, kBackY, 90}}) {
    auto* spot = dynamic_cast<eng::ImageButton*>(gate->child(s.index).get());
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, s.x);
    EXPECT_EQ(spot->y, s.y);
    EXPECT_EQ(spot->normalImage()->width, s.size);
    EXPECT_EQ(spot->normalImage()->height, s.size);
    EXPECT_EQ(spot->normalImage()->file, "button-trans-parental-gate.png");
    EXPECT_EQ(spot->pressedImage()->file, "button-trans-parental-gate.png");
  }
}

TEST_F(AppsScreenTest, BackdropSwallowsTouchesWhileTheGateShows) {
  enter();
  g.advance(500);
  // Opening the menu and choosing More Games have clicked already, so later counts are taken
  // relative to this one.
  int clicks = g.plays();
  // These points lie on the first banner, on Close, on a banner in the right column and in a
  // corner that holds no banner.
  for (auto [x, y] : {std::pair{256.0, 95.0}, {512.0, 565.0}, {700.0, 300.0}, {10.0, 10.0}}) g.tap(x, y);
  EXPECT_EQ(popups(), 0u);
  EXPECT_EQ(g.plays(), clicks);
  EXPECT_EQ(g.scene(), "apps-screen");
  EXPECT_TRUE(screen().gate()->visible);
}

TEST_F(AppsScreenTest, PassClicksOnBeganAndLiftsOnEnded) {
  enter();
  g.advance(500);
  int clicks = g.plays();
  g.touch(eng::TouchPhase::Began, kPassX, kPassY);
  EXPECT_EQ(g.plays(), clicks + 1);
  EXPECT_TRUE(screen().gate()->visible);
  // Holding the touch does not lift the gate; the end of the touch does.
  g.advance(300);
  EXPECT_TRUE(screen().gate()->visible);
  g.touch(eng::TouchPhase::Ended, kPassX, kPassY);
  EXPECT_FALSE(screen().gate()->visible);
  EXPECT_EQ(screen().gateState(), "showMoreGamesScreen");
  EXPECT_EQ(g.plays(), clicks + 1);

  // banners now act: a store page, the click, and nothing else changes
  g.tap(256, 95);
  ASSERT_EQ(popups(), 1u);
  auto& p = g.app->storePopups().requests()[0];
  // The tap at 256 x 95 is the middle of the first banner, which spans 0..512 by 50..140, so the
  // request has to carry the first row of the table.
  auto& first = menus::siblingGames()[0];
  EXPECT_EQ(p["popup"], "storePage");
  EXPECT_EQ(p["nookEAN"], first.nookEAN);
  EXPECT_EQ(p["iOSAppId"], first.appStoreId);
  EXPECT_EQ(p["androidPackageName"], first.package);
  EXPECT_EQ(p["supportedAndroidStores"], (nlohmann::json{"amazon", "samsung", "google", "nook"}));
  EXPECT_EQ(g.plays(), clicks + 2);
  EXPECT_EQ(g.scene(), "apps-screen");

  // Close empties the screen and returns to the main screen
  auto& apps = sceneGroup();
  g.tap(512, 565);
  EXPECT_EQ(g.plays(), clicks + 3);
  // The reference was taken before the tap, because sceneGroup() now names the main screen. The
  // view holds the emptied group until the change is over.
  EXPECT_EQ(apps.numChildren(), 0u);
  EXPECT_EQ(g.scene(), "main-screen");
  g.advance(500);
  EXPECT_EQ(g.engine->scenes().view()->numChildren(), 1u);
  EXPECT_EQ(g.find("parentalGatePass"), nullptr);  // clean removed the hidden gate
}

// The picture asks for a tap on the star: a touch that begins and ends in the same
// frame, held for no time at all, lifts the gate.
TEST_F(AppsScreenTest, APlainTapOnTheStarLiftsTheGate) {
  enter();
  g.advance(500);
  g.engine->queueTouch(1, eng::TouchPhase::Began, kPassX, kPassY);
  g.engine->queueTouch(1, eng::TouchPhase::Ended, kPassX, kPassY);
  g.frame();
  EXPECT_FALSE(screen().gate()->visible);
  EXPECT_EQ(screen().gateState(), "showMoreGamesScreen");
}

TEST_F(AppsScreenTest, BackHotSpotReturnsToTheMainScreen) {
  enter();
  g.advance(500);
  int clicks = g.plays();
  // Held here so the gate can still be asked for its parent after it has been taken off the stage.
  auto gate = screen().gate();
  auto& apps = sceneGroup();
  g.touch(eng::TouchPhase::Began, kBackX, kBackY);
  EXPECT_EQ(g.plays(), clicks + 1);
  EXPECT_EQ(g.scene(), "apps-screen");
  g.touch(eng::TouchPhase::Ended, kBackX, kBackY);
  EXPECT_EQ(gate->parent(), nullptr);
  EXPECT_EQ(g.scene(), "main-screen");
  EXPECT_EQ(apps.numChildren(), 0u);
  EXPECT_EQ(sceneGroup().numChildren(), 5u);  // the main screen, fading in above the emptied one
  g.advance(500);
  EXPECT_EQ(g.engine->scenes().view()->numChildren(), 1u);
  EXPECT_EQ(g.dump()["menuState"], "down");
}

TEST_F(AppsScreenTest, LeavingDuringTheChangeInNeverStrandsTheScreen) {
  enter();
  g.advance(100);  // the change into the screen still runs
  g.tap(kBackX, kBackY);
  EXPECT_EQ(g.scene(), "apps-screen");
  // One child at index 0, nine banners and Close make 11.
  EXPECT_EQ(sceneGroup().numChildren(), 11u);  // nothing emptied
  EXPECT_TRUE(screen().gate()->visible);
  passGate();
  g.tap(512, 565);  // Close, still within the first 450 ms
  EXPECT_EQ(g.scene(), "apps-screen");
  EXPECT_EQ(sceneGroup().numChildren(), 11u);
  // 100 + 400 ms is past the 450 ms the change takes.
  g.advance(400);
  g.tap(512, 565);  // and once the change is over it works
  EXPECT_EQ(g.scene(), "main-screen");
}

TEST_F(AppsScreenTest, EveryEntryShowsTheGateAgain) {
  enter();
  g.advance(500);
  passGate();
  g.tap(512, 565);
  g.advance(500);
  // Works a second time because the main screen comes back with its menu closed; on an open menu
  // the first tap would shut it.
  enter();
  EXPECT_TRUE(screen().gate()->visible);
  EXPECT_EQ(screen().gateState(), "none");
}

TEST(SiblingGames, TableAndBannerGrid) {
  auto& games = menus::siblingGames();
  ASSERT_EQ(games.size(), 9u);
  for (auto& game : games) {
    SCOPED_TRACE(game.banner);
    EXPECT_TRUE(std::regex_match(game.banner, std::regex("banner-[A-Za-z]+-600x85\\.png")));
    EXPECT_TRUE(std::regex_match(game.nookEAN, std::regex("[0-9]{13}")));
    EXPECT_TRUE(std::regex_match(game.appStoreId, std::regex("[0-9]{9}")));
    EXPECT_TRUE(std::regex_match(game.package, std::regex("com\\.fennowick\\.[a-z]+")));
  }
  const menus::BannerPlace grid[] = {{0, 50},   {0, 146},   {0, 242},   {0, 338},  {256, 434},
                                     {512, 50}, {512, 146}, {512, 242}, {512, 338}};
  Game g;
  g.engine->scenes().go("apps-screen", eng::Transition::None);
  auto& group = dynamic_cast<eng::Group&>(*g.engine->scenes().view()->child(0));
  for (int row = 1; row <= 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(menus::bannerPlace(row).x, grid[row - 1].x);
    EXPECT_EQ(menus::bannerPlace(row).y, grid[row - 1].y);
    auto* banner = dynamic_cast<eng::ImageButton*>(group.child(static_cast<size_t>(row)).get());
    ASSERT_TRUE(banner);
    auto b = banner->contentBounds();
    EXPECT_EQ(b.xMin, grid[row - 1].x);
    EXPECT_EQ(b.yMin, grid[row - 1].y);
    EXPECT_EQ(b.width(), 512);
    EXPECT_EQ(b.height(), 90);
    auto& game = games[static_cast<size_t>(row - 1)];
    EXPECT_EQ(banner->buttonId(), game.nookEAN + " " + game.appStoreId + " " + game.package);
    EXPECT_EQ(banner->normalImage()->file, game.banner);
  }
  auto* close = dynamic_cast<eng::ImageButton*>(group.child(10).get());
  ASSERT_TRUE(close);
  EXPECT_EQ(close->x, 512);
  EXPECT_EQ(close->y, 565);
  EXPECT_EQ(close->labelText()->text(), "Close");
  EXPECT_EQ(close->labelText()->fontSize(), 22);
  EXPECT_EQ(test_support::rgba(close->labelText()->color), (test_support::Rgba{0, 0, 0, 255}));
  EXPECT_EQ(close->normalImage()->file, "ads-button-up.png");
}

}  // namespace
