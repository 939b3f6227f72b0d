// Ad pacing over the simulated networks: the cadence, failures and the fall-back.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_harness.h"
#include "engine/script.h"
#include "scenes/menus/loading_scene.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;

// Each test starts a game with a chosen ad mode and, if needed, a prepared store file, then enters
// loading scenes and moves the clock by hand. The pacing shows in three places: the stored
// adCount, the request counters of the two networks and the number of ads showing. Entering a
// scene raises the count, and a request goes out once it reaches showAdNum. An ad that ends sets
// the count back to 0, so the tests read it before and after the clock moves.
class AdPacingTest : public ::testing::Test {
 protected:
  std::unique_ptr<Game> g;
  int entries = 0;

  // The game is made without starting, so the store file is in place before the app starts up.
  void launch(const std::string& mode, const char* storeJson = nullptr) {
    g = std::make_unique<Game>(GameSetup{.ads = mode, .start = false});
    if (storeJson) g->docs.write("store.json", storeJson);
    g->startApp();
    g->advance(100);
  }
  // Enters the next loading scene (each one counts one pacing step) and returns the
  // stored adCount right after its build.
  double enterLoadingScene() {
    auto& table = menus::loadingScenes();
    // The index wraps round the table, so a test can make more entries than there are loading
    // scenes.
    const auto& name = table[static_cast<size_t>(entries++) % table.size()].name;
    // This is an EXPECT because gtest's ASSERT macros only work in functions that return void.
    EXPECT_TRUE(g->engine->scenes().go(name)) << name;
    return g->app->store().number("adCount");
  }
  int primaryRequests() { return g->app->ads().dump()["requests"]["kestrel"]; }
  int fallbackRequests() { return g->app->ads().dump()["requests"]["wren"]; }
  // Parsing the file itself shows that a value has been saved, not just changed in memory.
  double storedOnDisk(const char* key) { return nlohmann::json::parse(g->docs.read("store.json"))[key]; }
};

TEST_F(AdPacingTest, FreshInstallCadence) {
  launch("fill");
  struct Step {
    double adCount;
    bool requested;
  };
  // With no store file the first entry already reads 5, so the second one asks. After that the
  // count starts from 0 and takes six entries to reach 6, which puts the requests at entries 2, 8
  // and 14.
  const Step steps[] = {{5, false}, {6, true},  {1, false}, {2, false}, {3, false}, {4, false}, {5, false},
                        {6, true},  {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}};
  int requests = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    // The count and the requests are checked before the clock moves, because the end of the ad
    // would turn a 6 into 0.
    EXPECT_EQ(enterLoadingScene(), steps[i].adCount);
    EXPECT_EQ(storedOnDisk("adCount"), steps[i].adCount);  // written at once
    requests += steps[i].requested ? 1 : 0;
    EXPECT_EQ(primaryRequests(), requests);
    // long enough for a requested ad to load, show and close itself
    g->advance(eng::Ads::kEventDelayMs + eng::Ads::kHeadlessCloseMs + 500);
    if (steps[i].requested) {
      EXPECT_EQ(g->app->store().number("adCount"), 0);
    }
  }
  EXPECT_EQ(g->app->ads().dump()["shown"], 3);
  EXPECT_EQ(fallbackRequests(), 0);
}

TEST_F(AdPacingTest, AdShowsAsAPlaceholderAndClosesOnItsOwn) {
  launch("fill", R"({"adCount":5,"showAdNum":6})");
  size_t mark = g->logMark();
  enterLoadingScene();  // the first entry of this run asks at once
  EXPECT_EQ(primaryRequests(), 1);
  g->advance(eng::Ads::kEventDelayMs + 50);
  EXPECT_EQ(g->app->ads().showing(), 1u);
  EXPECT_TRUE(g->engine->modalShowing());
  // Its Close button has the more-games screen's look, in the engine's font.
  auto* close = dynamic_cast<eng::ImageButton*>(g->findIn(g->engine->overlay(), "adCloseButton"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->normalImage()->file, "ads-button-up.png");
  EXPECT_EQ(close->pressedImage()->file, "ads-button-press.png");
  EXPECT_EQ(close->normalImage()->width, 152);
  EXPECT_EQ(close->normalImage()->height, 43);
  EXPECT_EQ(close->labelText()->text(), "Close");
  EXPECT_EQ(close->labelText()->fontSize(), 22);
  EXPECT_EQ(close->labelText()->font(), "Helvetica-Bold");
  EXPECT_TRUE(g->app->ads().dump()["showOptions"]["wren"].is_null()) << "the fall-back is not asked";
  g->advance(eng::Ads::kHeadlessCloseMs);
  EXPECT_EQ(g->app->ads().showing(), 0u);
  EXPECT_EQ(g->app->store().number("adCount"), 0);
  // every event logged with the primary network's prefix and a structured dump
  for (const char* phase : {"\"loaded\"", "\"displayed\"", "\"hidden\""}) {
    SCOPED_TRACE(phase);
    bool found = false;
    for (size_t i = mark; i < eng::console().lines().size(); ++i) {
      const auto& line = eng::console().lines()[i];
      if (line.rfind("KESTREL EVENT: {\n", 0) == 0 &&
          line.find("[phase] => " + std::string(phase)) != std::string::npos)
        found = true;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(AdPacingTest, PlaceholderTakesEveryTouchAndClosesOnCommand) {
  launch("fill", R"({"adCount":5,"showAdNum":6})");
  g->engine->scenes().go("apps-screen", eng::Transition::None);
  g->engine->scenes().go("loadlevel1", eng::Transition::None);
  g->advance(eng::Ads::kEventDelayMs + 50);
  ASSERT_EQ(g->app->ads().showing(), 1u);
  int screenTouches = 0;
  // The listener would count any touch that got through, so a count of 0 after the tap shows that
  // the placeholder kept it.
  auto h = g->engine->touches().addScreenListener([&](const eng::TouchEvent&) {
    ++screenTouches;
    return true;
  });
  g->tap(500, 300);
  EXPECT_EQ(screenTouches, 0);

  std::istringstream script("ad close\n");
  auto r = eng::runScript(*g->engine, script, {});
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(g->app->ads().showing(), 0u);
  // The ad is gone as soon as the script has run; the count is checked one frame later.
  g->frame();
  EXPECT_EQ(g->app->store().number("adCount"), 0);
  std::istringstream again("ad close\n");
  EXPECT_FALSE(eng::runScript(*g->engine, again, {}).ok);  // nothing left to close
}

TEST_F(AdPacingTest, PrimaryFailureFallsBackAndItsEndResetsTheCount) {
  launch("fail-primary", R"({"adCount":5,"showAdNum":6})");
  size_t mark = g->logMark();
  enterLoadingScene();
  g->advance(eng::Ads::kEventDelayMs + 50);
  EXPECT_EQ(fallbackRequests(), 1);
  EXPECT_EQ(g->app->ads().showing(), 1u);
  // The fall-back is asked to show with the device's back button disabled.
  EXPECT_EQ(g->app->ads().dump()["showOptions"]["wren"], (nlohmann::json{{"backButtonDisabled", true}}));
  EXPECT_EQ(g->app->store().number("adCount"), 6);
  g->advance(eng::Ads::kHeadlessCloseMs);
  EXPECT_EQ(g->app->store().number("adCount"), 0);
  EXPECT_EQ(g->linesContaining("KESTREL EVENT: ", mark), 1);  // "failed"
  // the fall-back's entries carry no prefix
  int fallbackLines = 0;
  for (size_t i = mark; i < eng::console().lines().size(); ++i) {
    const auto& line = eng::console().lines()[i];
    if (line.rfind("{\n", 0) == 0 && line.find("[provider] => \"wren\"") != std::string::npos)
      ++fallbackLines;
  }
  EXPECT_EQ(fallbackLines, 2);  // adStart, adEnd
}

TEST_F(AdPacingTest, BothFailingAsksAgainOnEveryEntry) {
  launch("fail-both", R"({"adCount":5,"showAdNum":6})");
  // No ad ever ends here, so nothing resets the count. It climbs from 6 to 10, and each of the
  // five entries asks both networks.
  for (double expected : {6, 7, 8, 9, 10}) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(enterLoadingScene(), expected);
    g->advance(1000);
    EXPECT_EQ(g->app->ads().showing(), 0u);
  }
  EXPECT_EQ(primaryRequests(), 5);
  EXPECT_EQ(fallbackRequests(), 5);
  // The fall-back is asked last, so the newest event is its failed start.
  auto last = g->app->ads().dump()["lastEvents"].back();
  EXPECT_EQ(last["type"], "adStart");
  EXPECT_EQ(last["isError"], true);
}

TEST_F(AdPacingTest, ShowAdNumIsReadButNeverWritten) {
  launch("none", R"({"adCount":0,"showAdNum":3})");
  // The limit of 3 comes from the store file. Entries 1 and 2 stay below it, and the request at 4
  // shows that the rule is "at least", not "equal to".
  for (double expected : {1, 2, 3, 4}) {
    EXPECT_EQ(enterLoadingScene(), expected);
    g->advance(1000);
  }
  EXPECT_EQ(primaryRequests(), 2);  // at 3 and at 4: nothing ever ended
  EXPECT_EQ(storedOnDisk("showAdNum"), 3);
  EXPECT_TRUE(g->app->ads().dump()["lastEvents"].empty());  // "none": no event ever
}

TEST_F(AdPacingTest, RequestsAreNotMerged) {
  launch("fill", R"({"adCount":5,"showAdNum":6})");
  enterLoadingScene();
  g->advance(460);  // past the fade-in, before the loading scene moves on; the ad still shows
  // The first ad has not ended, so the count goes from 6 to 7 and this entry sends a request of
  // its own.
  enterLoadingScene();
  g->advance(eng::Ads::kEventDelayMs + 50);
  EXPECT_EQ(primaryRequests(), 2);
  EXPECT_EQ(g->app->ads().showing(), 2u);
  // Twice the closing time lets both ads finish, and the count is 0 after the second one as well.
  g->advance(2 * eng::Ads::kHeadlessCloseMs);
  EXPECT_EQ(g->app->ads().dump()["shown"], 2);
  EXPECT_EQ(g->app->store().number("adCount"), 0);
}

}  // namespace
