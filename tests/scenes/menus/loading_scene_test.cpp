// The loading scenes: the table, the timing of one pass and the pacing step.
#include "scenes/menus/loading_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/app_harness.h"
#include "scenes/menus/stub_play_scene.h"
#include "scenes/menus/tab_menu.h"
#include "scenes/play_scenes.h"
#include "support/rgba.h"

namespace {

using testing_app::Game;

// Follows loading scenes from entry to the play scene they name, in the full game and in a bare
// engine. Entering one counts a single pacing step and starts a timer. The 450 ms change into the
// scene has to end before the timer asks for the play scene at 500 ms, since a request made during
// a change is refused; the loading scene itself goes 450 ms after that. The tests hold this order,
// and also cover leaving early, an unregistered target and the exact frame count.
TEST(LoadingScenes, OneForEachSceneButtonNamedAfterItsTarget) {
  struct Row {
    const char* name;
    const char* target;
  };
  // In the order of the tab menu's scene buttons.
  const Row rows[] = {
      {"loadlevel1", "level1"},
      {"loadlevel2", "level2"},
      {"loadlevel3", "level3"},
      {"loadlevel4", "level4"},
      {"loadlevel5", "level5"},
      {"loadlevel6", "level6"},
      {"loadlevel7", "level7"},
      {"loadlevel8", "level8"},
      {"loadlevel9", "level9"},
      {"loadlevel10", "level10"},
      {"loadlevel11", "level11"},
      {"loadlevel12", "level12"},
      {"loadlevel13", "level13"},
      {"loadlevel14", "level14"},
      {"loadlevel15", "level15"},
      {"loadlevel16", "level16"},
      {"loadlevel1-can-toss", "level1-can-toss"},
      {"loadlevel1-bomb-toss", "level1-bomb-toss"},
      {"loadlevel1-balloon-toss", "level1-balloon-toss"},
      {"loadlevel1-barrel", "level1-barrel"},
      {"loadlevel1-toss25", "level1-toss25"},
      {"loadlevel1-toss50", "level1-toss50"},
      {"loadlevel1-toss75", "level1-toss75"},
      {"loadlevel1-toss100", "level1-toss100"},
  };
  auto& table = menus::loadingScenes();
  // Checked with ASSERT because the loop below indexes rows by the table's length.
  ASSERT_EQ(table.size(), std::size(rows));
  Game g;
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(table[i].name, rows[i].name);
    EXPECT_EQ(table[i].target, rows[i].target);
    EXPECT_TRUE(g.engine->scenes().has(rows[i].name));
  }
}

class LoadingPass : public ::testing::Test {
 protected:
  Game g;
  double t0 = 0;
  void SetUp() override {
    testing_app::addStubPlayScenes(*g.engine);
    g.tapId("menuButtonID");
    g.advance(300);
    g.tapId("setup1ButtonID");
    t0 = g.engine->now();  // the release
  }
  // Runs every frame up to t0 + ms (and none beyond it).
  void at(double ms) {
    // Asks whether the next frame would still fall within the limit. Times are measured from t0
    // and not from the previous call, so at(440) after at(410) runs at most the frames in between.
    while (static_cast<double>(g.engine->frameCount() + 1) * eng::Engine::kFrameMs <= t0 + ms)
      g.engine->runFrame();
  }
  eng::Group& view() { return *g.engine->scenes().view(); }
};

TEST_F(LoadingPass, TimingOfOnePass) {
  // 0: built (one pacing step), fading in above the scene that was left
  EXPECT_EQ(g.scene(), "loadlevel1");
  EXPECT_EQ(g.app->store().number("adCount"), 5);
  ASSERT_EQ(view().numChildren(), 2u);
  auto loading = std::dynamic_pointer_cast<eng::Group>(view().child(1));
  EXPECT_EQ(loading->alpha, 0);
  auto* loadingScene = dynamic_cast<menus::LoadingScene*>(g.engine->scenes().current());
  ASSERT_TRUE(loadingScene);
  EXPECT_TRUE(loadingScene->timerPending());
  at(200);
  // The fade is complete by 410 ms, so at 200 ms alpha is near the middle; the wide range leaves
  // room for the frame step.
  EXPECT_GT(loading->alpha, 0.3);
  EXPECT_LT(loading->alpha, 0.7);
  at(410);
  EXPECT_EQ(loading->alpha, 1);
  EXPECT_EQ(view().numChildren(), 2u);
  // The fade has ended, yet the old scene stays until 450 ms and the change still counts as
  // running.
  at(440);
  EXPECT_EQ(view().numChildren(), 2u);
  EXPECT_TRUE(g.engine->scenes().changing());
  at(460);  // 450: the main screen is gone, changes are accepted again
  EXPECT_EQ(view().numChildren(), 1u);
  EXPECT_FALSE(g.engine->scenes().changing());
  EXPECT_EQ(g.scene(), "loadlevel1");
  // Thirty frames make 500 ms, so this stops one frame short of the timer and the next step runs
  // exactly that frame.
  at(490);
  EXPECT_EQ(g.scene(), "loadlevel1");
  at(510);  // 500: the play scene is asked for and fades in
  EXPECT_EQ(g.scene(), "level1");
  EXPECT_EQ(view().numChildren(), 2u);
  at(940);
  EXPECT_EQ(view().numChildren(), 2u);
  at(970);  // 950 (to the frame): the loading scene is torn down
  EXPECT_EQ(view().numChildren(), 1u);
  EXPECT_EQ(loading->parent(), nullptr);
  EXPECT_EQ(g.app->store().number("adCount"), 5);  // one step per entry
}

TEST_F(LoadingPass, LayoutOfTheScene) {
  auto& loading = dynamic_cast<eng::Group&>(*view().child(1));
  ASSERT_EQ(loading.numChildren(), 2u);
  auto* bricks = dynamic_cast<eng::Image*>(loading.child(0).get());
  ASSERT_TRUE(bricks);
  EXPECT_EQ(bricks->file, "bricks.png");
  auto b = bricks->contentBounds();
  EXPECT_EQ(b.xMin, 0);
  EXPECT_EQ(b.xMax, 1024);
  EXPECT_EQ(b.yMin, -84);
  EXPECT_EQ(b.yMax, 684);
  auto* label = dynamic_cast<eng::Label*>(loading.child(1).get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "LOADING");
  auto& text = *label->textObject();
  EXPECT_EQ(text.font(), "Helvetica-Bold");
  EXPECT_EQ(text.fontSize(), 44);
  EXPECT_EQ(test_support::rgba(text.color), (test_support::Rgba{255, 255, 255, 255}));
  auto tb = text.contentBounds();
  EXPECT_DOUBLE_EQ((tb.xMin + tb.xMax) / 2, 512);
  EXPECT_DOUBLE_EQ(tb.yMin, 250);
}

TEST_F(LoadingPass, CleanBeforeTheTimerFiresCancelsTheChange) {
  // Past 450 ms, so the change in is over and go() is accepted, but before the timer fires at 500
  // ms.
  at(460);
  ASSERT_TRUE(g.engine->scenes().go("main-screen", eng::Transition::None));
  // Had the timer outlived the scene, level1 would be current by now.
  at(1500);
  EXPECT_EQ(g.scene(), "main-screen");
}

TEST(LoadingScenes, MissingPlaySceneIsRefusedOnceAndTheSceneStays) {
  Game g;
  // A loading scene whose play scene nobody registered.
  g.engine->scenes().add("loadlevel-missing", [&g] {
    return std::make_unique<menus::LoadingScene>(*g.engine, "level-missing", [] {});
  });
  g.advance(100);
  // Taken after the start, so only lines logged from here on are counted.
  size_t mark = g.logMark();
  ASSERT_TRUE(g.engine->scenes().go("loadlevel-missing"));
  g.advance(2000);
  EXPECT_EQ(g.scene(), "loadlevel-missing");
  // The timer asks once and is not set again after the refusal; a repeated request would log more
  // lines within 2000 ms.
  EXPECT_EQ(g.linesContaining("no scene named \"level-missing\"", mark), 1);
  EXPECT_EQ(g.engine->scenes().view()->numChildren(), 1u);
}

// Records the frame it is built in.
class BuiltAt : public eng::Scene {
 public:
  // Keeps references to both, so the engine and the caller's counter must outlive the scene.
  BuiltAt(eng::Engine& e, long& frame) : e_(e), frame_(frame) {}
  eng::GroupPtr create() override {
    frame_ = e_.frameCount();
    return eng::newGroup(nullptr);
  }
  void clean() override {}

 private:
  eng::Engine& e_;
  long& frame_;
};

TEST(LoadingScenes, PlaySceneIsAskedFor30FramesAfterEntryFromAnyFrame) {
  // Includes start frames where the frame clock's rounding lands a hair short of 500 ms.
  for (long start : {1L, 16L, 19L, 30L, 59L, 94L, 106L}) {
    SCOPED_TRACE("start frame " + std::to_string(start));
    eng::Engine e{eng::EngineOptions{}};
    // Stands for "not built", as no expected frame is negative.
    long builtAt = -1;
    e.scenes().add("load-target", [&] { return std::make_unique<menus::LoadingScene>(e, "target", [] {}); });
    e.scenes().add("target", [&] { return std::make_unique<BuiltAt>(e, builtAt); });
    while (e.frameCount() < start) e.runFrame();
    // Without a transition the scene is entered in the current frame, so the 30 frames count from
    // start.
    e.scenes().go("load-target", eng::Transition::None);
    e.advance(1000);
    EXPECT_EQ(builtAt, start + 30);
  }
}

// The image files of the shown part of a tree.
void shownImages(const eng::DisplayObject& obj, std::set<std::string>& out) {
  if (!obj.visible || obj.alpha <= 0) return;
  if (auto* img = dynamic_cast<const eng::Image*>(&obj)) out.insert(img->file);
  if (auto* g = dynamic_cast<const eng::Group*>(&obj))
    for (const auto& c : g->children()) shownImages(*c, out);
}

TEST(LoadingScenes, AskAheadForEveryImageTheirPlaySceneShows) {
  Game g;
  std::vector<std::string> asked;
  int asks = 0;
  auto soon = g.engine->onImagesSoon([&](const std::vector<std::string>& files) {
    asked = files;
    ++asks;
  });
  const std::filesystem::path images = std::filesystem::path(PLINKAROO_TEST_ASSETS) / "images";
  for (const auto& row : play::playScenes()) {
    SCOPED_TRACE(row.name);
    asks = 0;
    ASSERT_TRUE(g.engine->scenes().go(row.loadingScene));
    EXPECT_EQ(asks, 1);  // as the loading scene is built, half a second ahead
    for (const std::string& file : asked) EXPECT_TRUE(std::filesystem::exists(images / file)) << file;
    // From the play scene's first frame until the loading scene has gone.
    std::set<std::string> shown;
    for (double t = 0; t < 1100; t += eng::Engine::kFrameMs) {
      g.frame();
      if (g.scene() == row.name) shownImages(g.engine->stage(), shown);
    }
    ASSERT_EQ(g.scene(), row.name);
    EXPECT_EQ(asks, 1);
    for (const std::string& file : shown)
      EXPECT_TRUE(std::count(asked.begin(), asked.end(), file)) << file << " not asked for";
  }
}

TEST(LoadingScenes, AndroidFont) {
  Game g({.platform = "Android"});
  g.engine->scenes().go("loadlevel5");
  // No frame has run since go(), so the main screen is still child 0 and the loading scene lies
  // above it as child 1.
  auto& loading = dynamic_cast<eng::Group&>(*g.engine->scenes().view()->child(1));
  EXPECT_EQ(dynamic_cast<eng::Label&>(*loading.child(1)).textObject()->font(), "DroidSans-Bold");
}

}  // namespace
