// The range scene frame: drawing order, the raise, the slots, tear-down after a
// scene button, Setup 2's rate offer, letterboxed screens and the state dump.
#include <gtest/gtest.h>

#include "engine/fonts.h"
#include "engine/particles.h"
#include "range_fixture.h"
#include "support/rgba.h"

namespace {

using range_test::RangeWorld;

// The expected count adds up to 66: backdrop and title, one stand, 56 cans, the gun group, three
// walls, then the menu group and two side bars. The fixed indices below follow from that sum, so
// adding or dropping an object in the build shifts each one after it.
TEST(RangeFrame, DrawingOrderOfSetup1AfterTheBuild) {
  RangeWorld w;
  auto& s = w.enter("level1");
  auto& kids = s.group().children();
  ASSERT_EQ(kids.size(), 2u + 1 + 56 + 1 + 3 + 3);
  auto file = [&](size_t i) {
    auto* img = dynamic_cast<const eng::Image*>(kids[i].get());
    return img ? img->file : std::string(kids[i]->kind());
  };
  EXPECT_EQ(file(0), "bricks.png");
  EXPECT_EQ(kids[1].get(), s.titleLabel().get());
  EXPECT_EQ(file(2), "stand-1.png");
  for (size_t i = 3; i < 59; ++i) EXPECT_EQ(file(i), "soda_can.png") << i;
  EXPECT_EQ(kids[59].get(), s.gun().group().get());
  EXPECT_EQ(kids[60].get(), s.walls().floor.get());
  EXPECT_EQ(kids[61].get(), s.walls().right.get());
  EXPECT_EQ(kids[62].get(), s.walls().left.get());
  EXPECT_EQ(kids[63].get(), s.menu().group().get());
  EXPECT_EQ(kids[64].get(), s.leftBar().get());
  EXPECT_EQ(kids[65].get(), s.rightBar().get());
  // The More Games button is the menu group's topmost child.
  auto& menuKids = s.menu().group()->children();
  EXPECT_EQ(menuKids.back()->id, "moreGames");

  // The backdrop is centred on (512, 300), the middle of the 1024 by 600 content area.
  eng::Bounds bg = kids[0]->contentBounds();
  EXPECT_DOUBLE_EQ((bg.xMin + bg.xMax) / 2, 512);
  EXPECT_DOUBLE_EQ((bg.yMin + bg.yMax) / 2, 300);
  eng::Bounds rb = s.rightBar()->contentBounds(), lb = s.leftBar()->contentBounds();
  // The side bars touch the content area from outside, the right one starting at x 1024 and the
  // left one ending at 0, so they cover only what lies beyond it on wider screens.
  EXPECT_DOUBLE_EQ(rb.xMin, 1024);
  EXPECT_DOUBLE_EQ(lb.xMax, 0);
  EXPECT_DOUBLE_EQ(rb.height(), 1200);
  EXPECT_DOUBLE_EQ(s.titleLabel()->alpha, 0.7);
  EXPECT_EQ(s.titleLabel()->text(), "SETUP 1");
}

// Each slot appends a string that depends on what the scene already holds, so the list compared at
// the end proves both the order of the slots and the state each one may rely on. The early slot,
// for instance, must run before the scene has a group.
TEST(RangeFrame, SlotsRunInTheirPlacesOfTheBuild) {
  RangeWorld w;
  std::vector<std::string> seen;
  range::RangeSlots slots;
  slots.earlyTimer = [&seen](range::RangeScene& s) {
    seen.push_back(s.groupPtr() ? "early after group" : "early");
  };
  slots.extraLabels = [&seen](range::RangeScene& s) {
    seen.push_back(s.titleLabel() ? "labels after title" : "labels");
  };
  // Plain "objects" is expected, so this slot runs before the click sound is loaded. The next slot
  // expects the launch sound to be there already.
  slots.extraObjects = [&seen](range::RangeScene& s) {
    seen.push_back(s.clickSound() ? "objects after sounds" : "objects");
  };
  slots.extraSounds = [&seen](range::RangeScene& s) {
    s.loadSound("explosion.wav");
    seen.push_back(s.launchSound() ? "sounds" : "sounds before launch");
  };
  slots.targets = [&seen](range::RangeScene& s) {
    seen.push_back(s.menu().group()->parent() ? "targets after menu" : "targets");
  };
  slots.gravity = {0, 0};
  // Collision hook-up has to follow the raise, which is recognised by the right bar being the last
  // child of the group.
  slots.collisionHookUp = [&seen](range::RangeScene& s) {
    auto& kids = s.group().children();
    seen.push_back(kids.back() == s.rightBar() ? "hook-up" : "hook-up before raise");
  };
  slots.onShot = [&seen](range::RangeScene& s, const eng::DisplayPtr&) {
    // The slot must see the full -30 degrees of recoil, before the easing of a later frame brings
    // the gun back towards level.
    seen.push_back(s.gun().rotation() == -30 ? "shot after recoil" : "shot");
  };
  slots.tearDownAfterHandlers = [&seen](range::RangeScene& s) {
    seen.push_back(s.engine().frameListenerCount() == 0 && !s.engine().physics().running() ? "after handlers"
                                                                                           : "too early");
  };
  // The factory keeps its own copy of the slots, while the lambdas inside still write to the
  // test's one list.
  w.engine.scenes().add("custom", [&w, slots] {
    range::RangeContext ctx;
    ctx.engine = &w.engine;
    return std::make_unique<range::RangeScene>(ctx, slots);
  });
  auto& s = w.enter("custom");
  EXPECT_EQ(w.engine.physics().gravity().y, 0);
  s.fire(100);
  EXPECT_TRUE(std::find(w.engine.audio().loadedNames().begin(), w.engine.audio().loadedNames().end(),
                        "explosion.wav") != w.engine.audio().loadedNames().end());
  // Leaving for level1 tears the custom scene down and yields the last entry. That slot expects
  // frame listeners gone and physics stopped, so it must also run before level1 sets up its own.
  w.engine.scenes().go("level1", eng::Transition::None);
  EXPECT_EQ(seen, (std::vector<std::string>{"early", "labels", "objects", "sounds", "targets", "hook-up",
                                            "shot after recoil", "after handlers"}));
}

// The menu button only requests the loading scene at first. The outgoing scene keeps running until
// 450 ms after that, then gives back its physics bodies, listeners, sounds, particles and timers
// in one go.
TEST(RangeFrame, SceneButtonTearsTheSceneDownAt450ms) {
  RangeWorld w;
  auto& old = w.enter("level1");
  w.openMenu(old);
  w.pressMenuButton(old, "setup3ButtonID");
  ASSERT_EQ(w.engine.scenes().requested(), "loadlevel3");
  EXPECT_EQ(old.menuState(), "down");
  double changedAt = w.engine.now();

  // Still fully live until the tear-down: a touch fires in the outgoing scene.
  w.engine.advance(380);
  // The count is taken just before the touch, so the check sees only this shot. Its particles also
  // give the tear-down something live to clear.
  size_t bulletsBefore = old.bulletCount();
  w.press(500, 200);
  EXPECT_EQ(old.bulletCount(), bulletsBefore + 1);
  EXPECT_GT(w.engine.particles().liveCount(), 0u);

  // Holding the group's pointer lets the checks after the tear-down look at it without going
  // through the old scene.
  auto menuGroup = old.menu().group();
  while (w.engine.now() < changedAt + 450) w.engine.runFrame();
  EXPECT_FALSE(w.engine.physics().running());
  EXPECT_EQ(w.engine.physics().bodyCount(), 0u);
  EXPECT_EQ(w.engine.frameListenerCount(), 0u);
  EXPECT_EQ(w.engine.touches().screenListenerCount(), 0u);
  EXPECT_GE(w.engine.audio().stopAllCount(), 1);
  for (const auto& n : w.engine.audio().loadedNames())
    EXPECT_TRUE(n != "buttonpress.wav" && n != "sound-release.wav" && n != "shot.wav") << n;
  EXPECT_TRUE(menuGroup->removed());
  EXPECT_EQ(menuGroup->numChildren(), 0u);
  EXPECT_EQ(w.engine.particles().liveCount(), 0u);
  EXPECT_FALSE(w.engine.particles().hasEmitter("E1"));
  EXPECT_FALSE(w.engine.particles().hasType("Fire"));
  EXPECT_EQ(w.engine.timers().pendingCount(), 1u) << "only the loading scene's own timer is left";
}

// The count is read after entry, so collections made while the scene was being built don't matter.
// The odd millisecond carries the clock past the second collection at 10000 ms.
TEST(RangeFrame, GarbageCollectionEveryFiveSecondsWhileLive) {
  RangeWorld w;
  w.enter("level4");
  int before = w.engine.garbageCollections();
  w.engine.advance(10001);
  EXPECT_EQ(w.engine.garbageCollections(), before + 2);
}

TEST(RangeFrame, Setup2OffersTheRatingAfter1000ms) {
  RangeWorld w;
  w.enter("level2");
  // 990 ms and then 20 more straddle the 1000 ms mark, so the offer is pinned to within a few
  // frames.
  w.engine.advance(990);
  EXPECT_EQ(w.offers, 0);
  w.engine.advance(20);
  EXPECT_EQ(w.offers, 1);
  w.engine.advance(5000);
  EXPECT_EQ(w.offers, 1) << "one offer per entry";
}

// The tear-down comes before the 1000 ms are up and must take the pending offer with it. Five
// seconds leave ample time for a timer that survived to show itself.
TEST(RangeFrame, Setup2LeftSoonerMakesNoOffer) {
  RangeWorld w;
  auto& s = w.enter("level2");
  w.openMenu(s);  // 250 ms in
  w.pressMenuButton(s, "setup5ButtonID");
  w.engine.advance(5000);  // its tear-down ran at about 720 ms
  // The button first requests a loading scene; by now that scene has moved on to its target, which
  // makes no offer either.
  EXPECT_EQ(w.engine.scenes().requested(), "level5");
  EXPECT_EQ(w.offers, 0);
}

TEST(RangeFrame, OtherSetupsMakeNoOffer) {
  RangeWorld w;
  w.enter("level1");
  w.engine.advance(3000);
  EXPECT_EQ(w.offers, 0);
}

// The title as drawn: 40-unit white text, at 0.7 opacity, its box as wide and tall
// as the font makes its text at that size.
TEST(RangeFrame, TitleIsDrawnAt40InWhite) {
  for (const char* scene : {"level1", "level1-balloon-toss"}) {
    SCOPED_TRACE(scene);
    RangeWorld w;
    auto& s = w.enter(scene);
    const eng::Text& t = *s.titleLabel()->textObject();
    EXPECT_EQ(t.fontSize(), 40);
    EXPECT_EQ(test_support::rgba(t.color), (test_support::Rgba{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(s.titleLabel()->alpha, 0.7);
    eng::Vec2 measured = w.engine.fonts().measureText("Helvetica-Bold", 40, t.text());
    eng::Bounds b = t.contentBounds();
    EXPECT_NEAR(b.width(), measured.x, 1e-9);
    EXPECT_NEAR(b.height(), measured.y, 1e-9);
    EXPECT_GT(b.height(), 30) << "a 40-unit line";
  }
}

// One screen size in pixels with the positions expected on it. Positions are in content units,
// where y may be negative above the 600-unit area.
struct Screen {
  int w, h;
  double titleY;      // content y of the title's top edge
  double menuClosed;  // content y of the closed menu group
};

TEST(RangeFrame, TitleAndMenuStripHugThePhysicalEdges) {
  // At 1024 by 768 the content keeps its scale and 168 extra units are split evenly, so the title
  // rises by 84 to -79 and the menu sinks by 84 to 619. At 1280 by 600 the spare room is at the
  // sides and neither y changes.
  for (auto sc : {Screen{1024, 600, 5, 535}, Screen{1024, 768, 5 - 84, 535 + 84}, Screen{1280, 600, 5, 535},
                  Screen{1024, 640, 5 - 20, 535 + 20}}) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    RangeWorld w(range_test::options(sc.w, sc.h));
    auto& s = w.enter("level1");
    eng::Bounds t = s.titleLabel()->textObject()->contentBounds();
    EXPECT_NEAR(t.yMin, sc.titleY, 1e-9);
    EXPECT_NEAR(t.xMin, 20, 1e-9);
    EXPECT_NEAR(s.menu().group()->y, sc.menuClosed, 1e-9);
    // The strip shows 65 units above the physical bottom edge.
    double bottom = w.engine.content().screenOriginY + w.engine.content().actualHeight;
    EXPECT_NEAR(bottom - s.menu().group()->y, 65, 1e-9);
  }
}

TEST(RangeFrame, FontFollowsThePlatform) {
  // Both members of each pair are plain C strings, which is why the platform is wrapped in a
  // std::string further down: comparing the bare pointers would compare addresses, not text.
  for (auto [platform, font] :
       {std::pair{"Linux", "Helvetica-Bold"}, std::pair{"Android", "DroidSans-Bold"}}) {
    RangeWorld w(range_test::options(1024, 600, platform));
    auto& s = w.enter("level1");
    EXPECT_EQ(s.titleLabel()->textObject()->font(), font);
    EXPECT_EQ(s.menu().button("setup1ButtonID")->labelText()->font(), font);
    EXPECT_EQ(s.menu().button("moreGames")->visible, std::string(platform) != "Android");
  }
}

TEST(RangeFrame, AfterEveryShotNothingLiesAboveTheMenuAndBars) {
  RangeWorld w;
  auto& s = w.enter("level8");
  for (int i = 0; i < 5; ++i) {
    // Every press uses a new touch id because none of these touches is ever ended. The heights run
    // from 100 to 420, so the shots leave at different gun positions.
    w.press(600, 100 + 80 * i, i + 1);
    auto& kids = s.group().children();
    EXPECT_EQ(kids[kids.size() - 3].get(), s.menu().group().get());
    EXPECT_EQ(kids[kids.size() - 2].get(), s.leftBar().get());
    EXPECT_EQ(kids[kids.size() - 1].get(), s.rightBar().get());
  }
}

TEST(RangeFrame, DumpShowsGunMenuAndCounts) {
  RangeWorld w;
  w.enter("level6");
  w.press(500, 222);
  auto d = w.engine.dump();
  ASSERT_TRUE(d.contains("range"));
  const auto& r = d["range"];
  EXPECT_EQ(r["menuState"], "down");
  // The press includes one frame, so the dump shows the recoil already eased from -30 to -7.5.
  EXPECT_DOUBLE_EQ(r["gunRotation"].get<double>(), -7.5);
  EXPECT_DOUBLE_EQ(r["gunY"].get<double>(), 222);
  EXPECT_DOUBLE_EQ(r["slideX"].get<double>(), 108);
  EXPECT_EQ(r["cans"], 6);
  EXPECT_EQ(r["bullets"], 1);
  w.engine.scenes().go("loadlevel6", eng::Transition::None);
  EXPECT_TRUE(w.engine.dump()["range"].is_null()) << "no range scene, no range section";
}

}  // namespace
