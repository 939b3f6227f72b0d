// The play-scene table checked as a whole: every row builds a range scene with the
// title and the Help copy of its own.
#include "scenes/play_scenes.h"

#include <gtest/gtest.h>

#include "scenes/range/range_fixture.h"

namespace {

struct Row {
  const char* name;
  const char* title;
  bool tossMode;
};

const Row kRows[] = {
    {"level1", "SETUP 1", false},
    {"level2", "SETUP 2", false},
    {"level3", "SETUP 3", false},
    {"level4", "SETUP 4", false},
    {"level5", "SETUP 5", false},
    {"level6", "SETUP 6", false},
    {"level7", "SETUP 7", false},
    {"level8", "SETUP 8", false},
    {"level9", "SETUP 9", false},
    {"level10", "SETUP 10", false},
    {"level11", "SETUP 11", false},
    {"level12", "SETUP 12", false},
    {"level13", "SETUP 13", false},
    {"level14", "SETUP 14", false},
    {"level15", "SETUP 15", false},
    {"level16", "SETUP 16", false},
    {"level1-can-toss", "CAN TOSS", true},
    {"level1-bomb-toss", "BOMB TOSS", true},
    {"level1-balloon-toss", "BALLOON TOSS", true},
    {"level1-barrel", "BARREL SHOT", true},
    {"level1-toss25", "TOSS 25", true},
    {"level1-toss50", "TOSS 50", true},
    {"level1-toss75", "TOSS 75", true},
    {"level1-toss100", "TOSS 100", true},
};

// A row naming a layout that does not exist has no factory: it fails here rather
// than when a player enters it.
TEST(PlayScenes, EveryRowBuildsItsSceneWithItsTitleAndHelpCopy) {
  const auto& table = play::playScenes();
  ASSERT_EQ(table.size(), std::size(kRows));
  for (size_t i = 0; i < table.size(); ++i) {
    const Row& want = kRows[i];
    const play::PlayScene& row = table[i];
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(row.name, want.name);
    EXPECT_EQ(row.tossMode, want.tossMode);
    ASSERT_TRUE(row.make) << "no layout behind the row";

    range_test::RangeWorld w;
    auto& scene = w.enter(row.name);
    EXPECT_EQ(scene.titleLabel()->text(), want.title);
    w.openMenu(scene);
    w.pressMenuButton(scene, "helpButtonID");
    ASSERT_TRUE(w.engine.alerts().top());
    const std::string& help = w.engine.alerts().top()->message;
    EXPECT_NE(help.find(want.tossMode ? "configuartions." : "configurations."), std::string::npos) << help;
  }
}

}  // namespace
