// The tab menu on the main screen: its children, slides, state and button actions.
#include "scenes/menus/tab_menu.h"

#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "engine/fonts.h"
#include "scenes/menus/stub_play_scene.h"
#include "support/rgba.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;

// Drives the tab menu mostly by taps on the main screen and checks its child order, its slide
// between two heights, its state string and what its buttons lead to. The state flips as soon as
// the MENU tab is released, while the group's y follows over the next 200 or 100 ms, so tests wait
// before they read y or tap a button that has moved. One table of 24 scene buttons serves both the
// layout test and the walk through the loading scenes. Two tests build a menu in a group of their
// own to reach options the main screen leaves unused.
const menus::TabMenu& menuOf(Game& g) {
  auto* host = dynamic_cast<menus::TabMenuHost*>(g.engine->scenes().current());
  EXPECT_NE(host, nullptr);
  return *host->tabMenu();
}

// Top-left corner of a child in the menu group's coordinates.
eng::Vec2 topLeftInMenu(const menus::TabMenu& m, const eng::DisplayObject& child) {
  // The bounds are in stage coordinates. Taking away the group's position leaves offsets that are
  // the same with the menu up or down, as long as the group is neither scaled nor turned.
  auto b = child.contentBounds();
  return {b.xMin - m.group()->x, b.yMin - m.group()->y};
}

// The tab's corner is at 192 x 7 in the group and the tab is 104 x 42, so x is 192 + 52 = 244 and
// y is 535 + 7 + 21 = 563, with 535 as the height of the closed menu.
constexpr double kMenuTabX = 244, kMenuTabY = 563;  // centre of the MENU tab, closed

// The 24 scene buttons in menu order: id, label, top-left corner in the menu group,
// the loading scene it leads to and the play scene that one leads on to.
struct SceneButton {
  const char* id;
  const char* label;
  double x, y;
  const char* loading;
  const char* play;
};

// The order counts: entries are matched to the menu's children by position, 16 before the
// horizontal divider and 8 after it. Columns lie 190 apart and rows 60 apart within each block.
const SceneButton kSceneButtons[] = {
    {"setup1ButtonID", "Setup 1", 260, 80, "loadlevel1", "level1"},
    {"setup2ButtonID", "Setup 2", 450, 80, "loadlevel2", "level2"},
    {"setup3ButtonID", "Setup 3", 640, 80, "loadlevel3", "level3"},
    {"setup4ButtonID", "Setup 4", 830, 80, "loadlevel4", "level4"},
    {"setup5ButtonID", "Setup 5", 260, 140, "loadlevel5", "level5"},
    {"setup6ButtonID", "Setup 6", 450, 140, "loadlevel6", "level6"},
    {"setup7ButtonID", "Setup 7", 640, 140, "loadlevel7", "level7"},
    {"setup8ButtonID", "Setup 8", 830, 140, "loadlevel8", "level8"},
    {"setup9ButtonID", "Setup 9", 260, 200, "loadlevel9", "level9"},
    {"setup10ButtonID", "Setup 10", 450, 200, "loadlevel10", "level10"},
    {"setup11ButtonID", "Setup 11", 640, 200, "loadlevel11", "level11"},
    {"setup12ButtonID", "Setup 12", 830, 200, "loadlevel12", "level12"},
    {"setup13ButtonID", "Setup 13", 260, 260, "loadlevel13", "level13"},
    {"setup14ButtonID", "Setup 14", 450, 260, "loadlevel14", "level14"},
    {"setup15ButtonID", "Setup 15", 640, 260, "loadlevel15", "level15"},
    {"setup16ButtonID", "Setup 16", 830, 260, "loadlevel16", "level16"},
    {"setup1bButtonID", "Can Toss", 260, 360, "loadlevel1-can-toss", "level1-can-toss"},
    {"setup1cButtonID", "Bomb Toss", 450, 360, "loadlevel1-bomb-toss", "level1-bomb-toss"},
    {"setup1dButtonID", "Balloon Toss", 640, 360, "loadlevel1-balloon-toss", "level1-balloon-toss"},
    {"setup1eeButtonID", "Barrel Shot", 830, 360, "loadlevel1-barrel", "level1-barrel"},
    {"setup1eButtonID", "Toss 25", 260, 420, "loadlevel1-toss25", "level1-toss25"},
    {"setup1fButtonID", "Toss 50", 450, 420, "loadlevel1-toss50", "level1-toss50"},
    {"setup1gButtonID", "Toss 75", 640, 420, "loadlevel1-toss75", "level1-toss75"},
    {"setup1hButtonID", "Toss 100", 830, 420, "loadlevel1-toss100", "level1-toss100"},
};

TEST(TabMenu, ChildrenInOrder) {
  Game g;
  const auto& m = menuOf(g);
  auto& kids = m.group()->children();
  ASSERT_EQ(kids.size(), 32u);

  auto* panel = dynamic_cast<eng::Image*>(kids[0].get());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->file, "tab1.png");
  EXPECT_EQ(panel->width, 1024);
  EXPECT_EQ(panel->height, 480);
  EXPECT_EQ(topLeftInMenu(m, *panel).x, 0);
  EXPECT_EQ(topLeftInMenu(m, *panel).y, 0);

  struct Divider {
    size_t index;
    double x, y, w, h;
  };
  for (Divider d : {Divider{1, 228, 80, 3, 430}, Divider{19, 265, 332, 725, 2}}) {
    auto* r = dynamic_cast<eng::RectShape*>(kids[d.index].get());
    ASSERT_TRUE(r) << d.index;
    EXPECT_EQ(topLeftInMenu(m, *r).x, d.x);
    EXPECT_EQ(topLeftInMenu(m, *r).y, d.y);
    EXPECT_EQ(r->width, d.w);
    EXPECT_EQ(r->height, d.h);
    EXPECT_EQ(r->fill.a, 55);
    EXPECT_EQ(r->fill.r + r->fill.g + r->fill.b, 0);
  }

  struct Expect {
    const char* id;
    const char* label;
    double x, y;
  };
  std::vector<std::pair<size_t, Expect>> buttons = {{2, {"menuButtonID", "MENU", 192, 7}}};
  size_t at = 3;
  for (const auto& s : kSceneButtons) {
    if (at == 19) ++at;  // the horizontal divider
    buttons.push_back({at++, {s.id, s.label, s.x, s.y}});
  }
  buttons.push_back({28, {"soundOnButtonID", "Sound On", 40, 80}});
  buttons.push_back({29, {"soundOffButtonID", "Sound Off", 40, 140}});
  buttons.push_back({30, {"helpButtonID", "Help", 40, 200}});
  for (auto& [index, e] : buttons) {
    SCOPED_TRACE(e.id);
    auto* b = dynamic_cast<eng::ImageButton*>(kids[index].get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->buttonId(), e.id);
    ASSERT_TRUE(b->labelText());
    EXPECT_EQ(b->labelText()->text(), e.label);
    EXPECT_EQ(b->labelText()->font(), "Helvetica-Bold");
    EXPECT_EQ(b->labelText()->fontSize(), 24);
    EXPECT_EQ(test_support::rgba(b->labelText()->color), (test_support::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(topLeftInMenu(m, *b).x, e.x);
    EXPECT_EQ(topLeftInMenu(m, *b).y, e.y);
    bool tab = index == 2;
    EXPECT_EQ(b->normalImage()->file, tab ? "tab-menu.png" : "button1-up.png");
    EXPECT_EQ(b->pressedImage()->file, tab ? "tab-menu.png" : "button1-press.png");
    EXPECT_EQ(b->normalImage()->width, tab ? 104 : 164);
    EXPECT_EQ(b->normalImage()->height, tab ? 42 : 44);
  }
  auto* more = dynamic_cast<eng::ImageButton*>(kids[31].get());
  ASSERT_TRUE(more);
  EXPECT_EQ(more->buttonId(), "moreGames");
  EXPECT_EQ(more->x, 120);
  EXPECT_EQ(more->y, 350);
  EXPECT_EQ(more->rotation, 10);
  EXPECT_EQ(more->normalImage()->width, 180);
  EXPECT_EQ(more->normalImage()->file, "more-game-button-up.png");
  EXPECT_EQ(more->pressedImage()->file, "more-game-button-press.png");
  EXPECT_FALSE(more->labelText());
  EXPECT_TRUE(more->visible);
}

// Labels measured with the installed font the game draws with: a label wider than
// its button spills over the button's rounded ends.
TEST(TabMenu, EveryLabelFitsItsButtonOnBothPlatforms) {
  for (const char* platform : {"Linux", "Android"}) {
    SCOPED_TRACE(platform);
    Game g({.platform = platform});
    int labels = 0;
    for (auto& child : menuOf(g).group()->children()) {
      auto* b = dynamic_cast<eng::ImageButton*>(child.get());
      if (!b || !b->labelText()) continue;
      ++labels;
      const auto& t = *b->labelText();
      double buttonWidth = b->buttonId() == "menuButtonID" ? 104 : 164;
      EXPECT_EQ(t.fontSize(), 24);
      EXPECT_LE(g.engine->fonts().measureText(t.font(), t.fontSize(), t.text()).x, buttonWidth)
          << t.text() << " in " << t.font();
    }
    EXPECT_EQ(labels, 28);  // the MENU tab, 24 scene buttons, Sound On, Sound Off, Help
  }
}

TEST(TabMenu, AndroidFontAndHiddenMoreGames) {
  Game g({.platform = "Android"});
  const auto& m = menuOf(g);
  auto more = m.button("moreGames");
  ASSERT_TRUE(more);
  // The button is still built and can be looked up by id; it is only hidden, and the tap below
  // shows that it takes no touch.
  EXPECT_FALSE(more->visible);
  EXPECT_EQ(m.button("helpButtonID")->labelText()->font(), "DroidSans-Bold");

  g.tap(kMenuTabX, kMenuTabY);
  g.advance(300);
  int clicks = g.plays();
  // The open menu stands at y 120 and the button's own y is 350, which gives 470.
  g.tap(120, 470);  // where More Games would be: plain panel
  // Longer than a menu slide or a change of scene, so a late effect of the tap would show.
  g.advance(600);
  EXPECT_EQ(g.plays(), clicks);
  EXPECT_EQ(g.scene(), "main-screen");
  EXPECT_EQ(m.state(), "up");
}

TEST(TabMenu, HeightsFollowTheScreenOrigin) {
  struct Case {
    int w, h;
    double closed, open;
  };
  // A 1024 x 768 screen shows 84 more units below the layout, so both heights move down by 84: 535
  // to 619 and 120 to 204. 2048 x 1536 has the same shape and gives the same heights, while 1280 x
  // 600 adds width only and moves nothing.
  for (Case c : {Case{1024, 600, 535, 120}, Case{1024, 768, 619, 204}, Case{2048, 1536, 619, 204},
                 Case{1280, 600, 535, 120}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Game g({.screenW = c.w, .screenH = c.h});
    const auto& m = menuOf(g);
    EXPECT_DOUBLE_EQ(m.group()->y, c.closed);
    EXPECT_EQ(m.group()->x, 0);
    g.tapId("menuButtonID");
    g.advance(300);
    EXPECT_DOUBLE_EQ(m.group()->y, c.open);
  }
}

TEST(TabMenu, OpensIn200AndClosesIn100) {
  Game g;
  const auto& m = menuOf(g);
  g.touch(eng::TouchPhase::Began, kMenuTabX, kMenuTabY);
  g.engine->queueTouch(1, eng::TouchPhase::Ended, kMenuTabX, kMenuTabY);
  g.frame();                   // the slide starts now
  EXPECT_EQ(m.state(), "up");  // at once, not when the slide ends
  g.advance(100);
  EXPECT_GT(m.group()->y, 120);
  EXPECT_LT(m.group()->y, 535);
  // 100 + 110 ms is just past the 200 ms slide, so y must have reached its end exactly. The
  // closing half does the same with 50 + 60 ms against 100.
  g.advance(110);
  EXPECT_DOUBLE_EQ(m.group()->y, 120);

  // The tab's centre lies 28 below the group's top, 7 + 42 / 2, and the top is now at 120.
  g.touch(eng::TouchPhase::Began, 244, 120 + 28);
  g.engine->queueTouch(1, eng::TouchPhase::Ended, 244, 120 + 28);
  g.frame();
  EXPECT_EQ(m.state(), "down");
  g.advance(50);
  EXPECT_GT(m.group()->y, 120);
  EXPECT_LT(m.group()->y, 535);
  g.advance(60);
  EXPECT_DOUBLE_EQ(m.group()->y, 535);
  EXPECT_EQ(g.plays(), 2);
}

// The slides run at an even pace (the tween kit's default easing): the 415 units
// between the closed and the open height in 200 ms up and in 100 ms down, fully
// opaque throughout, coming to rest on the height the moment their time is up.
TEST(TabMenu, SlidesMoveEvenlyAndEndOnTime) {
  struct Slide {
    const char* what;
    double from, to, ms;
  };
  Game g;
  const auto& m = menuOf(g);
  for (Slide s : {Slide{"open", 535, 120, 200}, Slide{"close", 120, 535, 100}}) {
    SCOPED_TRACE(s.what);
    ASSERT_DOUBLE_EQ(m.group()->y, s.from);
    g.tapId("menuButtonID");
    const double pace = (s.to - s.from) / s.ms;  // units per ms
    double start = -1;
    bool rested = false;
    for (int f = 0; f < 30 && !rested; ++f) {
      double y = m.group()->y, now = g.engine->now();
      EXPECT_EQ(m.group()->alpha, 1);
      EXPECT_EQ(m.group()->x, 0);
      if (y != s.from && y != s.to) {
        // On the line from the start of the slide.
        double at = now - (y - s.from) / pace;
        if (start < 0) start = at;
        EXPECT_NEAR(at, start, 1e-6) << "at " << now;
      }
      if (y == s.to) {
        ASSERT_GE(start, 0) << "it moved through the way between";
        EXPECT_GE(now, start + s.ms - 1e-6);
        EXPECT_LT(now, start + s.ms + eng::Engine::kFrameMs);
        rested = true;
      }
      g.frame();
    }
    EXPECT_TRUE(rested);
    g.advance(300);
  }
}

TEST(TabMenu, ReversingARunningSlideRestsWhereTheStateSays) {
  Game g;
  const auto& m = menuOf(g);
  g.tapId("menuButtonID");
  g.advance(50);  // still rising
  g.tapId("menuButtonID");
  // Outlasts both slides. If the opening slide were still running beside the closing one, it could
  // pull the group back towards 120.
  g.advance(300);
  EXPECT_EQ(m.state(), "down");
  EXPECT_DOUBLE_EQ(m.group()->y, 535);
  EXPECT_EQ(m.group()->alpha, 1);
}

TEST(TabMenu, MenuStateAfterEachButton) {
  struct Case {
    const char* id;
    const char* state;
    const char* scene;
  };
  // Each case starts from an open menu. MENU and the scene buttons close it; Help, the sound
  // buttons and More Games leave it up, the last one even though the scene changes.
  for (Case c :
       {Case{"menuButtonID", "down", "main-screen"}, Case{"helpButtonID", "up", "main-screen"},
        Case{"soundOnButtonID", "up", "main-screen"}, Case{"soundOffButtonID", "up", "main-screen"},
        Case{"setup7ButtonID", "down", "loadlevel7"}, Case{"setup1hButtonID", "down", "loadlevel1-toss100"},
        Case{"moreGames", "up", "apps-screen"}}) {
    SCOPED_TRACE(c.id);
    Game g;
    g.tapId("menuButtonID");
    g.advance(300);
    // Taken before the tap, since afterwards current() may be the next scene. The pointer stays
    // good for the check below because the old scene lives on for 450 ms.
    auto* main = g.engine->scenes().current();
    g.tapId(c.id);
    g.advance(50);
    auto* host = dynamic_cast<menus::TabMenuHost*>(main);
    ASSERT_TRUE(host->tabMenu());  // torn down only 450 ms after a change
    EXPECT_EQ(host->tabMenu()->state(), c.state);
    EXPECT_EQ(g.scene(), c.scene);
    // One click for the MENU tab and one for the button under test.
    EXPECT_EQ(g.plays(), 2);
  }
}

TEST(TabMenu, EverySceneButtonLeadsThroughItsLoadingSceneToItsPlayScene) {
  for (const auto& b : kSceneButtons) {
    SCOPED_TRACE(b.id);
    Game g;
    g.tapId("menuButtonID");
    g.advance(300);
    g.tapId(b.id);
    EXPECT_EQ(g.scene(), b.loading);
    // Past the 500 ms after which the loading scene asks for its target. The 500 ms that follow
    // outlast the 450 ms change into the play scene.
    g.advance(600);
    EXPECT_EQ(g.scene(), b.play);
    g.advance(500);
    EXPECT_FALSE(g.engine->scenes().changing());
    EXPECT_EQ(g.engine->scenes().view()->numChildren(), 1u) << "the play scene alone is shown";
  }
}

TEST(TabMenu, SoundOffIsSilentUntilSoundOn) {
  Game g;
  auto& audio = g.engine->audio();
  g.tapId("menuButtonID");
  g.advance(300);
  g.tapId("soundOffButtonID");
  EXPECT_EQ(audio.masterVolume(), 0);
  EXPECT_EQ(audio.volume(), 0);
  EXPECT_EQ(g.plays(), 2);  // its click was played, at volume 0
  g.tapId("soundOnButtonID");
  EXPECT_EQ(audio.masterVolume(), 1);
  EXPECT_EQ(audio.volume(), 1);
  g.tapId("setup1ButtonID");
  g.advance(600);
  EXPECT_EQ(audio.masterVolume(), 1);  // volume holds across scenes
}

TEST(TabMenu, HelpKeepsTheMenuOpenAndCloseDismissesIt) {
  Game g;
  const auto& m = menuOf(g);
  g.tapId("menuButtonID");
  g.advance(300);
  g.tapId("helpButtonID");
  auto* a = g.engine->alerts().top();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->title, "HELP");
  EXPECT_EQ(a->message,
            "Click the menu button at the bottom of the screen and then click on one of the can setup "
            "configurations. There is also the Can Toss mode which is fun and challenging. Have fun "
            "shooting and watching the cans flying around on the screen!");
  EXPECT_EQ(a->buttons, std::vector<std::string>{"Close"});
  EXPECT_EQ(m.state(), "up");
  g.engine->alerts().answer(1);
  g.frame();
  g.frame();
  EXPECT_EQ(g.engine->alerts().openCount(), 0u);
  EXPECT_EQ(m.state(), "up");
  EXPECT_DOUBLE_EQ(m.group()->y, 120);
  g.tapId("soundOffButtonID");  // every button still acts
  EXPECT_EQ(g.engine->audio().masterVolume(), 0);
}

TEST(TabMenu, TossModeCopySpellsItsHelpTextItsOwnWay) {
  Game g;
  auto group = eng::newGroup(&g.engine->stage());
  menus::TabMenu menu(*g.engine);
  // Both bars and the click sound are null here, and the menu still opens and answers Help. The
  // flag after the font picks the other help text.
  menu.build({group.get(), nullptr, nullptr, nullptr, "Helvetica-Bold", true, nullptr});
  menu.open();
  g.advance(300);
  g.tapObject(*menu.button("helpButtonID"));
  ASSERT_TRUE(g.engine->alerts().top());
  // This spelling does not occur in the main screen's help text, so a match shows that the flag
  // took effect.
  EXPECT_NE(g.engine->alerts().top()->message.find("can setup configuartions."), std::string::npos);
  menu.tearDown();
  // The menu still hands out its group after the tear-down, emptied and taken off its parent.
  EXPECT_EQ(menu.group()->numChildren(), 0u);
  EXPECT_EQ(menu.group()->parent(), nullptr);
}

TEST(TabMenu, AfterVerticalDividerHookAddsTheThirdChild) {
  Game g;
  auto group = eng::newGroup(&g.engine->stage());
  menus::TabMenu menu(*g.engine);
  menus::TabMenu::Host host{group.get(), nullptr, nullptr, nullptr, "Helvetica-Bold", false, nullptr};
  // Called once the panel and the vertical divider are in place, so what it adds becomes child 2
  // and moves the MENU tab from 2 to 3. It has to be set before build() is given the host.
  host.afterVerticalDivider = [](eng::Group& mg) { eng::newRect(&mg, 265, 212, 725, 2)->name = "extra"; };
  menu.build(host);
  ASSERT_GE(menu.group()->numChildren(), 4u);
  EXPECT_EQ(menu.group()->child(2)->name, "extra");
  EXPECT_EQ(menu.group()->child(3)->id, "menuButtonID");
}

TEST(TabMenu, TouchThatEndsOutsideDoesNothing) {
  Game g;
  const auto& m = menuOf(g);
  g.touch(eng::TouchPhase::Began, kMenuTabX, kMenuTabY);
  // Well outside the closed tab, which spans 192..296 by 542..584.
  g.touch(eng::TouchPhase::Moved, 600, 300);
  g.touch(eng::TouchPhase::Ended, 600, 300);
  g.advance(300);
  EXPECT_EQ(m.state(), "down");
  EXPECT_DOUBLE_EQ(m.group()->y, 535);
  // The click belongs to a release on the button, so a touch that slips off makes no sound.
  EXPECT_EQ(g.plays(), 0);
  EXPECT_FALSE(m.button("menuButtonID")->pressed());
}

TEST(TabMenu, SceneButtonDuringAChangeIsIgnoredButTheMenuCloses) {
  Game g;
  const auto& m = menuOf(g);
  g.tapId("menuButtonID");
  g.advance(300);
  ASSERT_TRUE(g.engine->scenes().go("loadlevel2"));  // a change is running
  g.tapId("setup1ButtonID");                         // the loading scene above takes no touches
  // A scene button does two things, closing the menu and asking for a scene. Only the request is
  // refused while a change runs.
  EXPECT_EQ(m.state(), "down");
  EXPECT_EQ(g.scene(), "loadlevel2");
  g.advance(100);
  EXPECT_DOUBLE_EQ(m.group()->y, 535);
}

TEST(TabMenu, PlaySceneCopyLeadsOnThroughItsLoadingScene) {
  Game g;
  testing_app::addStubPlayScenes(*g.engine);
  g.tapId("menuButtonID");
  g.advance(300);
  g.tapId("setup3ButtonID");
  // Past 950 ms, when the loading scene is gone and the play scene with its own menu is shown
  // alone.
  g.advance(1000);
  EXPECT_EQ(g.scene(), "level3");
  EXPECT_EQ(g.dump()["menuState"], "down");
  // The trip here has counted a step already, so the check below compares with this value instead
  // of a fixed number.
  double before = g.app->store().number("adCount");
  // the play scene's own menu leads back through the loading scene, one step more
  g.tapId("menuButtonID");
  g.advance(300);
  EXPECT_EQ(g.dump()["menuState"], "up");
  g.tapId("setup3ButtonID");
  EXPECT_EQ(g.scene(), "loadlevel3");
  EXPECT_EQ(g.app->store().number("adCount"), before + 1);
}

}  // namespace
