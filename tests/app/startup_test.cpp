// Start-up order, the store's defaults, the system-UI rule and the back key.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_harness.h"
#include "app/system_ui.h"
#include "scenes/menus/loading_scene.h"
#include "support/threads.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;

TEST(StartUp, BuildsTheStageInOrderAndShowsTheMainScreen) {
  Game g;
  auto& stage = g.engine->stage();
  // the root group (holding the scenes), then the two margin images above it
  int root = stage.indexOf(g.app->rootGroup().get());
  // This must hold before the casts below, since a negative index turned into size_t would become
  // a huge one. With root at 0 the stage needs three children: the group and two images.
  ASSERT_GE(root, 0);
  ASSERT_GE(stage.numChildren(), static_cast<size_t>(root) + 3);
  EXPECT_EQ(g.app->rootGroup()->child(0).get(), g.engine->scenes().view().get());
  auto* right = dynamic_cast<eng::Image*>(stage.child(static_cast<size_t>(root) + 1).get());
  auto* left = dynamic_cast<eng::Image*>(stage.child(static_cast<size_t>(root) + 2).get());
  ASSERT_TRUE(right && left);
  EXPECT_EQ(right->file, "ends-1.png");
  // Both margins are 256 wide and meet the content edges at x = 0 and x = 1024. From -84 to 684
  // they are 768 high, centred on y = 300.
  EXPECT_EQ(right->contentBounds().xMin, 1024);
  EXPECT_EQ(right->contentBounds().xMax, 1280);
  EXPECT_EQ(left->contentBounds().xMin, -256);
  EXPECT_EQ(left->contentBounds().xMax, 0);
  EXPECT_EQ(left->contentBounds().yMin, -84);
  EXPECT_EQ(left->contentBounds().yMax, 684);

  EXPECT_EQ(g.scene(), "main-screen");
  EXPECT_FALSE(g.engine->scenes().changing());  // shown without a transition
  EXPECT_EQ(g.engine->scenes().view()->child(0)->alpha, 1);

  // fall-back network first, then the primary one
  EXPECT_EQ(g.app->ads().dump()["initOrder"], (nlohmann::json{"wren", "kestrel"}));
  EXPECT_TRUE(g.app->rateAppLib().promoteFlag);
  // Read back from the disk, so the defaults must have been saved and not just held in memory.
  EXPECT_EQ(nlohmann::json::parse(g.docs.read("store.json")),
            (nlohmann::json{{"adCount", 4}, {"showAdNum", 6}}));
}

TEST(StartUp, StoreFromAnEarlierRunKeepsItsValues) {
  // The app is held back so that store.json is in place before start-up opens it. The file lacks
  // showAdNum on purpose: adCount keeps its 2 while the missing key gets its default of 6.
  Game g({.start = false});
  g.docs.write("store.json", R"({"adCount":2})");
  g.startApp();
  EXPECT_EQ(g.app->store().contents(), (nlohmann::json{{"adCount", 2}, {"showAdNum", 6}}));
  EXPECT_EQ(g.dump()["store"], (nlohmann::json{{"adCount", 2}, {"showAdNum", 6}}));
}

TEST(StartUp, SavesOfAWindowRunAreDoneAndTheirThreadGoneBeforeAFork) {
  Game g(GameSetup{.writeInBackground = true});
  { auto quiet = g.engine->background().quiet(); }
  const size_t threads = testing_app::threadsOfThisProcess();
  ASSERT_TRUE(g.engine->scenes().go(menus::loadingScenes().front().name));  // counts adCount up
  g.advance(100);
  ASSERT_EQ(g.app->store().number("adCount"), 5);
  auto quiet = g.engine->background().quiet();
  // Fewer if a thread an earlier test left to finish on its own (a probe's name
  // lookup) ended meanwhile.
  EXPECT_LE(testing_app::threadsOnceAtMost(threads), threads);
  EXPECT_EQ(nlohmann::json::parse(g.docs.read("store.json")),
            (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
}

TEST(StartUp, DumpSectionsOffAndOnAndroid) {
  Game desktop;
  auto d = desktop.dump();
  EXPECT_TRUE(d["systemUiMode"].is_null());
  EXPECT_TRUE(d["backButtonActive"].is_null());
  EXPECT_EQ(d["exitRequested"], false);
  EXPECT_TRUE(d["rating"].is_null());
  EXPECT_EQ(d["promoteFlag"], true);
  EXPECT_EQ(d["menuState"], "down");
  EXPECT_EQ(d["ads"]["mode"], "fill");

  Game android({.platform = "Android", .apiLevel = 23});
  auto a = android.dump();
  EXPECT_EQ(a["systemUiMode"], "immersiveSticky");
  EXPECT_EQ(a["backButtonActive"], false);
}

TEST(SystemUi, ModeByApiLevel) {
  struct Case {
    int level;
    const char* mode;
  };
  // The switch lies between 18 and 19. Level 0 is the exception: although below 19 it gets
  // immersiveSticky, so a plain "less than 19" test would break this case.
  for (Case c : {Case{18, "lowProfile"}, Case{1, "lowProfile"}, Case{19, "immersiveSticky"},
                 Case{30, "immersiveSticky"}, Case{0, "immersiveSticky"}}) {
    SCOPED_TRACE(c.level);
    Game g({.platform = "Android", .apiLevel = c.level});
    EXPECT_EQ(g.engine->device().systemUiMode, c.mode);
    EXPECT_FALSE(g.engine->device().statusBarHidden);
  }
}

TEST(SystemUi, OtherPlatformsHideTheStatusBarAndNeverSetAMode) {
  Game g({.platform = "iPhone OS"});
  EXPECT_TRUE(g.engine->device().statusBarHidden);
  EXPECT_EQ(g.engine->device().systemUiMode, "");
  // Called directly as well, to show that the function itself leaves other platforms alone,
  // whatever start-up does.
  app::applySystemUiMode(g.engine->device());
  EXPECT_EQ(g.engine->device().systemUiMode, "");
  // no back-key handler: the key goes by untouched
  g.engine->queueKey("back", eng::KeyPhase::Up);
  g.frame();
  EXPECT_EQ(g.engine->alerts().openCount(), 0u);
  // The pointer is null here, which is why the fixture below, whose key() dereferences it, has to
  // run as Android.
  EXPECT_EQ(g.app->backKey(), nullptr);
}

class BackKeyTest : public ::testing::Test {
 protected:
  // Level 18 gives the lowProfile mode that the tests below expect to see applied again.
  Game g{{.platform = "Android", .apiLevel = 18}};
  // A queued key is looked at when a frame runs, so each press needs both steps. Up is the default
  // because Down opens nothing.
  void back(eng::KeyPhase phase = eng::KeyPhase::Up) {
    g.engine->queueKey("back", phase);
    g.frame();
  }
  app::BackKey& key() { return *g.app->backKey(); }
};

// While the alert is open backButtonActive stays true, and that flag marks a question already
// asked: two Up presses still leave one alert.
TEST_F(BackKeyTest, TwoPressesOpenOneExitAlert) {
  back(eng::KeyPhase::Down);
  EXPECT_EQ(g.engine->alerts().openCount(), 0u);  // only the "up" phase counts
  back();
  back();
  ASSERT_EQ(g.engine->alerts().openCount(), 1u);
  auto* a = g.engine->alerts().top();
  EXPECT_EQ(a->title, "EXIT");
  EXPECT_EQ(a->message, "ARE YOU SURE?");
  EXPECT_EQ(a->buttons, (std::vector<std::string>{"NO", "YES"}));
  EXPECT_TRUE(key().backButtonActive);
  // the second press was not the game's
  EXPECT_FALSE(g.engine->keys().dispatch({"back", eng::KeyPhase::Up}));
  EXPECT_FALSE(g.engine->keys().dispatch({"menu", eng::KeyPhase::Up}));
}

TEST_F(BackKeyTest, NoOrCancelClosesAndReappliesTheMode) {
  // Answers count the buttons from 1, so 1 is NO and 0 is a cancel. The second round also proves
  // that the first one cleared backButtonActive, since otherwise no new alert would open.
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    back();
    g.engine->device().systemUiMode = "";  // so that re-applying shows
    g.engine->alerts().answer(answer);
    g.frame();
    EXPECT_EQ(g.engine->alerts().openCount(), 0u);
    EXPECT_FALSE(key().backButtonActive);
    EXPECT_EQ(g.engine->device().systemUiMode, "lowProfile");
    EXPECT_FALSE(g.engine->device().exitRequested);
  }
  back();  // and the next press asks again
  EXPECT_EQ(g.engine->alerts().openCount(), 1u);
}

TEST_F(BackKeyTest, YesExits) {
  back();
  // Emptied so that a mode applied again would show. After YES it must stay empty, unlike after
  // NO, and backButtonActive stays set because the game is on its way out.
  g.engine->device().systemUiMode = "";
  g.engine->alerts().answer(2);
  g.frame();
  EXPECT_TRUE(g.engine->device().exitRequested);
  EXPECT_TRUE(key().backButtonActive);
  EXPECT_EQ(g.engine->device().systemUiMode, "");
  EXPECT_EQ(g.dump()["exitRequested"], true);
}

TEST_F(BackKeyTest, AdActiveLeavesTheKeyAlone) {
  // With this flag set even an Up press, which would otherwise ask, opens no alert.
  key().adActive = true;
  back();
  EXPECT_EQ(g.engine->alerts().openCount(), 0u);
}

// However the game goes (its start may throw once its first scene is built), its
// scenes go while it is still there: what a scene lets go of may save through it.
TEST(StartUp, AScenesTearDownStillReachesTheGameThatIsGoing) {
  Game g;
  struct Saving : eng::Scene {
    app::App* game = nullptr;
    eng::GroupPtr create() override { return eng::newGroup(nullptr); }
    void clean() override {}
    ~Saving() override { game->store().set("adCount", 9); }
  };
  g.engine->scenes().add("saving", [&g] {
    auto s = std::make_unique<Saving>();
    s->game = g.app.get();
    return s;
  });
  ASSERT_TRUE(g.engine->scenes().go("saving", eng::Transition::None));
  g.advance(100);
  g.app.reset();
  EXPECT_EQ(nlohmann::json::parse(g.docs.read("store.json"))["adCount"], 9);
}

}  // namespace
