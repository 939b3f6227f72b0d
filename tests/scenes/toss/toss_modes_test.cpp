// What all eight toss modes share, one table row each: their names, titles and
// Help text, when they throw, their floor, their sounds, and the tear-down that
// stops the throwing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "support/body_material.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

// Runs one table of expectations through the eight toss scenes, building a new world for each row.
// The tests step simulated time around the moments when launches are due and compare the launch
// count, which the fixture takes from plays of the release sound. They also follow a scene through
// its menu, its tear-down and its rebuilding by the setup button. A launch made during the build
// is kept apart from the timed ones, so each expected total starts from the row's atBuild.
struct Mode {
  const char* scene;
  const char* button;
  const char* title;
  int atBuild;     // launches made while the scene is built
  double firstMs;  // the first launch after the build
  double periodMs;
  double floorY;           // the floor wall's centre on a 1024 x 600 screen
  const char* extraSound;  // "" for none
};

// Barrel Shot is the one row that throws while building, so its launch at 5300 ms is already its
// second.
const Mode kModes[] = {
    {"level1-can-toss", "setup1bButtonID", "CAN TOSS", 0, 2000, 2000, 700, ""},
    {"level1-toss25", "setup1eButtonID", "TOSS 25", 0, 2000, 2000, 700, ""},
    {"level1-toss50", "setup1fButtonID", "TOSS 50", 0, 2000, 2000, 700, ""},
    {"level1-toss75", "setup1gButtonID", "TOSS 75", 0, 2000, 2000, 700, ""},
    {"level1-toss100", "setup1hButtonID", "TOSS 100", 0, 2000, 2000, 700, ""},
    {"level1-bomb-toss", "setup1cButtonID", "BOMB TOSS", 0, 2000, 2000, 800, "explosion.wav"},
    {"level1-balloon-toss", "setup1dButtonID", "BALLOON TOSS", 0, 2000, 2000, 800, "balloonpop1.wav"},
    {"level1-barrel", "setup1eeButtonID", "BARREL SHOT", 1, 5300, 5300, 700, ""},
};

TEST(TossModes, TitleFloorSoundsAndNoStandHandlerOnBuild) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    auto& s = w.enter(m.scene);
    EXPECT_EQ(s.titleLabel()->text(), m.title);
    EXPECT_EQ(w.launches(), m.atBuild);
    // The y is the wall's centre: at 700 the floor's top edge is 675, 75 below the screen's bottom
    // edge at 600.
    EXPECT_DOUBLE_EQ(s.walls().floor->y, m.floorY);
    EXPECT_DOUBLE_EQ(s.walls().right->x, 1124);
    EXPECT_TRUE(s.stands().empty());
    auto loaded = w.engine.audio().loadedNames();
    std::vector<std::string> expected = {"buttonpress.wav", "shot.wav", "sound-release.wav"};
    if (*m.extraSound) expected.push_back(m.extraSound);
    // The loaded names are compared in alphabetical order, and an appended "explosion.wav" belongs
    // before "shot.wav".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(loaded, expected);
  }
}

TEST(TossModes, FirstLaunchAfterOnePeriodThenEveryPeriodMenuOpenOrNot) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    auto& s = w.enter(m.scene);
    // Stops 20 ms short, a little more than one 60 Hz frame, so the launch cannot have happened
    // yet.
    w.advance(m.firstMs - 20);
    EXPECT_EQ(w.launches(), m.atBuild);
    w.advance(20);
    EXPECT_EQ(w.launches(), m.atBuild + 1);
    // Open menu: the throwing goes on, touches fire nothing.
    w.openMenu(s);
    w.press(600, 100);
    EXPECT_EQ(s.bulletCount(), 0u);
    // Opening the menu and pressing have used part of this period, so 250 ms less still reaches
    // the next launch without reaching the one after.
    w.advance(m.periodMs - 250);
    EXPECT_EQ(w.launches(), m.atBuild + 2);
  }
}

TEST(TossModes, HelpShowsTheTossModesText) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    auto& s = w.enter(m.scene);
    w.openMenu(s);
    w.pressMenuButton(s, "helpButtonID");
    const eng::AlertInfo* alert = w.engine.alerts().top();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "HELP");
    EXPECT_EQ(alert->message,
              "Click the menu button at the bottom of the screen and then click on one of the can setup "
              "configuartions. There is also the Can Toss mode which is fun and challenging. Have fun "
              "shooting and watching the cans flying around on the screen!");
  }
}

TEST(TossModes, WhatTheLauncherThrowsIsDynamicWithItsModesMaterialAndTags) {
  // Balloon Toss throws the shape table's balloon (its own tests).
  struct Thrown {
    const char* scene;
    const char* image;
    const char* tag;  // type and name; "" for none
  };
  const Thrown thrown[] = {
      {"level1-can-toss", "soda_can.png", ""},   {"level1-toss25", "soda_can.png", "can"},
      {"level1-toss50", "soda_can.png", "can"},  {"level1-toss75", "soda_can.png", "can"},
      {"level1-toss100", "soda_can.png", "can"}, {"level1-bomb-toss", "bomb.png", ""},
      {"level1-barrel", "soda_can.png", "can"},
  };
  for (const auto& t : thrown) {
    SCOPED_TRACE(t.scene);
    TossWorld w;
    auto& s = w.enter(t.scene);
    w.advance(2000);
    auto obj = toss_test::newestOf(s, t.image);
    ASSERT_TRUE(obj);
    auto body = w.engine.physics().bodyOf(obj.get());
    ASSERT_TRUE(body.valid());
    EXPECT_EQ(body.type(), eng::BodyType::Dynamic);
    test_support::expectMaterial(body, 40, {0.2, 0.1, 0.5});
    EXPECT_EQ(obj->type, t.tag);
    EXPECT_EQ(obj->name, t.tag);
    EXPECT_EQ(obj->myName, "");
  }
}

TEST(TossModes, LeavingStopsTheLaunchesAtCleanAndReleasesEverySound) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    w.enter(m.scene);
    // Leaves 100 ms to the next launch, so it falls inside the 450 ms before clean and is expected
    // below.
    w.advance(m.firstMs - 100);
    // The outgoing scene may still throw in the 450 ms before its clean.
    ASSERT_TRUE(w.engine.scenes().go("level1"));
    w.advance(500);
    EXPECT_EQ(w.launches(), m.atBuild + 1);
    EXPECT_FALSE(w.engine.scenes().changing());
    int after = w.launches();
    // Three whole periods would bring several launches if the timer had survived.
    w.advance(3 * m.periodMs);
    EXPECT_EQ(w.launches(), after) << "no launch after clean";
    auto loaded = w.engine.audio().loadedNames();
    if (*m.extraSound) {
      EXPECT_EQ(std::count(loaded.begin(), loaded.end(), m.extraSound), 0);
    }
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "sound-release.wav"), 1) << "Setup 1's own copy only";
  }
}

TEST(TossModes, EachButtonLeadsThroughItsLoadingSceneIntoAFreshScene) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    auto& first = w.enter(m.scene);
    // By now every mode has thrown at least once, so the rebuild follows a scene that was really
    // in use.
    w.advance(3000);
    w.openMenu(first);
    // The console is shared by all rows, so only lines written after this point belong to this
    // rebuild.
    size_t linesBefore = eng::console().lines().size();
    w.pressMenuButton(first, m.button);
    w.advance(1200);
    ASSERT_EQ(w.engine.scenes().requested(), m.scene);
    // The second build found every effect name free.
    for (size_t i = linesBefore; i < eng::console().lines().size(); ++i)
      EXPECT_EQ(eng::console().lines()[i].find("particles:"), std::string::npos) << eng::console().lines()[i];
    auto& fresh = w.current();
    EXPECT_EQ(fresh.titleLabel()->text(), m.title);
    EXPECT_EQ(fresh.menuState(), "down");
    // A shot shows that the rebuilt scene takes touches, and a count of exactly 1 that no bullet
    // was left over.
    w.press(300, 200);
    EXPECT_EQ(fresh.bulletCount(), 1u);
  }
}

}  // namespace
