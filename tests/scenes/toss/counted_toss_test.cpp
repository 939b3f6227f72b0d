// The counted tosses: the two counters and their labels, what counts as a shot and
// as a hit, and the fixed number of cans.
#include "scenes/toss/counted_toss.h"

#include <gtest/gtest.h>

#include "support/rgba.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

range::RangeScene& enterCounted(TossWorld& w, const std::string& name) {
  auto& s = w.enter(name);
  range_test::stateOf<toss::CountedTossState>(s);  // a counted toss, or the test fails here
  return s;
}
toss::TossCounters& countersOf(const range::RangeScene& s) {
  return *range_test::stateOf<toss::CountedTossState>(s).counters;
}
const toss::TossLauncher& launcherOf(const range::RangeScene& s) {
  return range_test::stateOf<toss::CountedTossState>(s).launcher;
}

std::string shotText(const range::RangeScene& s) { return countersOf(s).shotLabel->text(); }
std::string hitText(const range::RangeScene& s) { return countersOf(s).hitLabel->text(); }

// A thrown can standing still at (left, top), with the scene's hit listener.
eng::DisplayPtr canAt(TossWorld& w, range::RangeScene& s, double left, double top) {
  // Object and listener both come from the scene's own launcher, so a hit on this can reaches the
  // counters behind the visible labels.
  const auto& obj = launcherOf(s).params().object;
  auto can = toss::placeLaunchObject(s, obj, left, top);
  w.engine.physics().bodyOf(can.get()).addCollisionListener(obj.listener);
  return can;
}

TEST(CountedTossTable, FourScenesTheirTitlesAndCans) {
  struct Row {
    const char* scene;
    const char* title;
    int cans;
  };
  const Row rows[] = {{"level1-toss25", "TOSS 25", 25},
                      {"level1-toss50", "TOSS 50", 50},
                      {"level1-toss75", "TOSS 75", 75},
                      {"level1-toss100", "TOSS 100", 100}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.scene);
    // A new world for each row keeps launches and scene state of one mode out of the next.
    TossWorld w;
    auto& s = enterCounted(w, r.scene);
    EXPECT_EQ(s.titleLabel()->text(), r.title);
    EXPECT_EQ(launcherOf(s).params().repeatCount, r.cans);
  }
}

TEST(CountedTossBuild, LabelsReadZeroCentredAtTheTopUnderTheTitle) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss50");
  EXPECT_EQ(shotText(s), "BULLETS USED: 0");
  EXPECT_EQ(hitText(s), "CANS HIT: 0");
  auto& kids = s.group().children();
  ASSERT_EQ(kids.size(), 11u);
  EXPECT_EQ(toss_test::fileOf(kids[0]), "bricks.png");
  EXPECT_EQ(kids[1], countersOf(s).shotLabel);
  EXPECT_EQ(kids[2], countersOf(s).hitLabel);
  EXPECT_EQ(kids[3], s.titleLabel());
  EXPECT_EQ(kids[4], s.gun().group());
  EXPECT_EQ(kids[5], s.walls().floor);
  EXPECT_EQ(kids[8], s.menu().group());
  EXPECT_EQ(kids[9], s.leftBar());
  EXPECT_EQ(kids[10], s.rightBar());
  eng::Bounds shot = countersOf(s).shotLabel->textObject()->contentBounds();
  eng::Bounds hit = countersOf(s).hitLabel->textObject()->contentBounds();
  EXPECT_DOUBLE_EQ(shot.yMin, 5);
  EXPECT_DOUBLE_EQ(hit.yMin, 55);
  EXPECT_NEAR((shot.xMin + shot.xMax) / 2, 512, 0.5);
  EXPECT_NEAR((hit.xMin + hit.xMax) / 2, 512, 0.5);
  for (const auto& label : {countersOf(s).shotLabel, countersOf(s).hitLabel}) {
    SCOPED_TRACE(label->text());
    EXPECT_DOUBLE_EQ(label->textObject()->fontSize(), 48);
    EXPECT_EQ(test_support::rgba(label->textObject()->color), (test_support::Rgba{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(label->alpha, 1);
  }
}

TEST(CountedTossBuild, LabelsHugThePhysicalTopOfALetterboxedScreen) {
  TossWorld w(range_test::options(1024, 700));  // 50 units of margin above the content
  auto& s = enterCounted(w, "level1-toss25");
  // The shot label moves from 5 to -45 and the hit label from 55 to 5, so both keep their distance
  // from the physical edge.
  EXPECT_DOUBLE_EQ(countersOf(s).shotLabel->textObject()->contentBounds().yMin, 5 - 50);
  EXPECT_DOUBLE_EQ(countersOf(s).hitLabel->textObject()->contentBounds().yMin, 55 - 50);
  EXPECT_DOUBLE_EQ(countersOf(s).shotLabel->x, 0);
}

TEST(CountedTossShots, EveryFiredBulletCountsAndNothingElse) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss25");
  for (double y : {100.0, 200.0, 300.0}) w.tap(10, y);
  EXPECT_EQ(shotText(s), "BULLETS USED: 3") << "shots before the first can count";
  EXPECT_EQ(hitText(s), "CANS HIT: 0");
  // A drag and the end of a touch fire nothing.
  w.engine.queueTouch(4, eng::TouchPhase::Moved, 10, 250);
  // The queued move only reaches the scene when a frame runs.
  w.engine.runFrame();
  // The MENU tab, and any touch while the menu is open, count nothing.
  w.openMenu(s);
  w.press(500, 80, 2);
  // A full period of 2000 ms brings the first launch while the menu is open, yet ends before the
  // second one, due at 4000 ms.
  w.advance(2000);
  w.press(500, 500, 3);
  EXPECT_EQ(countersOf(s).shots, 3);
  w.tap(range_test::RangeWorld::kMenuTabX, s.menu().group()->y + 28);
  // The menu needs time to slide back before its state reads "down" and touches fire again.
  w.advance(200);
  ASSERT_EQ(s.menuState(), "down");
  EXPECT_EQ(countersOf(s).shots, 3);
  EXPECT_EQ(w.launches(), 1) << "the first can came while the menu was open";
  w.tap(10, 150);
  EXPECT_EQ(shotText(s), "BULLETS USED: 4");
}

TEST(CountedTossHits, ListenerCountsEachLiveBulletsFirstContactOnly) {
  auto counters = std::make_shared<toss::TossCounters>();
  auto listener = toss::hitListener(counters);
  eng::Engine e{range_test::options()};
  auto can = eng::newImage(e, nullptr, "soda_can.png", 0, 0);
  auto bulletLike = [&e](const char* type) {
    auto b = eng::newImage(e, nullptr, "glock_bullet1.png", 0, 0);
    b->type = type;
    return b;
  };
  auto event = [&](eng::CollisionPhase phase, const eng::DisplayPtr& other) {
    eng::CollisionEvent ev;
    ev.phase = phase;
    ev.self = can;
    ev.other = other;
    listener(ev);
  };
  // Three bullets on one can count three.
  for (int i = 0; i < 3; ++i) {
    auto b = bulletLike("bullet");
    auto g = eng::newGroup(nullptr);
    g->insert(b);
    event(eng::CollisionPhase::Began, b);
    EXPECT_TRUE(b->removed());
    event(eng::CollisionPhase::Ended, b);  // the same contact ending
    event(eng::CollisionPhase::Began, b);  // a second can in the same step
  }
  EXPECT_EQ(counters->hits, 3);
  // Another can, a wall or a stand count nothing and stay.
  for (const char* type : {"can", "", "popStand"}) {
    auto other = bulletLike(type);
    event(eng::CollisionPhase::Began, other);
    EXPECT_FALSE(other->removed()) << type;
  }
  EXPECT_EQ(counters->hits, 3);
  EXPECT_FALSE(can->removed()) << "the can flies on";
}

TEST(CountedTossHits, AStruckCanKeepsFlyingAndTheBulletGoes) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss25");
  auto can = canAt(w, s, 200, 280);
  // A bullet's centre lies 6 units below the touch, so this one flies at 302 and meets the can,
  // whose top is at 280.
  w.tap(10, 296);
  auto bullet = toss_test::newestBullet(s);
  ASSERT_TRUE(bullet);
  // At about 1000 units per second the bullet needs roughly 0.2 s to reach the can, well within
  // these 30 frames.
  for (int f = 0; f < 30 && !bullet->removed(); ++f) w.engine.runFrame();
  EXPECT_TRUE(bullet->removed());
  EXPECT_EQ(hitText(s), "CANS HIT: 1");
  EXPECT_FALSE(can->removed());
  EXPECT_GT(w.engine.physics().bodyOf(can.get()).linearVelocity().x, 50) << "pushed by the bullet";
}

TEST(CountedTossHits, OneBulletOnTwoCansAtOnceCountsOnce) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss25");
  // Two cans one on the other; the bullet meets the seam between them.
  auto upper = canAt(w, s, 200, 260);
  auto lower = canAt(w, s, 200, 300);
  // The touch at 294 puts the bullet's centre at 300, exactly the lower can's top.
  w.tap(10, 294);
  // All 30 frames run, without stopping at the first hit, so a late second count would still show.
  for (int f = 0; f < 30; ++f) w.engine.runFrame();
  EXPECT_EQ(countersOf(s).hits, 1);
  EXPECT_EQ(s.bulletCount(), 0u);
  EXPECT_FALSE(upper->removed());
  EXPECT_FALSE(lower->removed());
}

TEST(CountedTossHits, AMissCountsNothingAndEndsAtAWall) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss25");
  w.tap(10, 40);
  // These 1500 ms end before the first launch at 2000 ms, so no can is in the way.
  w.advance(1500);
  EXPECT_EQ(s.bulletCount(), 0u);
  EXPECT_EQ(hitText(s), "CANS HIT: 0");
  EXPECT_EQ(shotText(s), "BULLETS USED: 1");
}

TEST(CountedTossLabels, CountsOfAnySizeShowWholeAndCentred) {
  TossWorld w;
  auto& s = enterCounted(w, "level1-toss25");
  auto& counters = countersOf(s);
  auto centre = [&] {
    eng::Bounds b = counters.shotLabel->textObject()->contentBounds();
    return (b.xMin + b.xMax) / 2;
  };
  for (int i = 0; i < 9; ++i) counters.countShot();
  EXPECT_EQ(shotText(s), "BULLETS USED: 9");
  EXPECT_NEAR(centre(), 512, 0.5);
  // Continues from 9 with 91 more shots, taking the number from one digit to three; the wider text
  // must stay centred.
  for (int i = 9; i < 100; ++i) counters.countShot();
  EXPECT_EQ(shotText(s), "BULLETS USED: 100");
  EXPECT_NEAR(centre(), 512, 0.5);
  EXPECT_DOUBLE_EQ(counters.shotLabel->textObject()->contentBounds().yMin, 5);
  for (int i = 0; i < 12345; ++i) counters.countHit();
  EXPECT_EQ(hitText(s), "CANS HIT: 12345");
}

TEST(CountedTossRun, Toss25ThrowsTwentyFiveThenRunsOnCountingShots) {
  TossWorld w;
  w.engine.random().seed(25);
  auto& s = enterCounted(w, "level1-toss25");
  // Shots sprayed across the launch zone's height all along; the hit count never
  // passes the shot count.
  double y = 80;
  for (int step = 0; step < 166; ++step) {  // 49.8 s
    w.press(10, y);
    w.engine.queueTouch(1, eng::TouchPhase::Ended, 10, y);
    w.advance(300 - 1000.0 / 60);
    y = y >= 560 ? 80 : y + 37;
    ASSERT_LE(countersOf(s).hits, countersOf(s).shots);
  }
  EXPECT_EQ(w.launches(), 24);
  w.advance(400);  // past 50 s
  EXPECT_EQ(w.launches(), 25);
  EXPECT_FALSE(launcherOf(s).timer().pending()) << "the timer ended by itself";
  int shots = countersOf(s).shots;
  w.advance(10000);
  EXPECT_EQ(w.launches(), 25);
  EXPECT_EQ(w.engine.alerts().top(), nullptr) << "no result message";
  w.tap(10, 300);
  EXPECT_EQ(countersOf(s).shots, shots + 1);
  EXPECT_EQ(shotText(s), "BULLETS USED: " + std::to_string(shots + 1));
  EXPECT_EQ(hitText(s), "CANS HIT: " + std::to_string(countersOf(s).hits));
  EXPECT_GT(countersOf(s).hits, 0) << "a spray this dense hits something";
}

TEST(CountedTossRun, EnteringAgainStartsFromZeroAndTheFirstLaunch) {
  TossWorld w;
  auto& first = enterCounted(w, "level1-toss75");
  // Two launches, at 2000 and 4000 ms, have passed, so the old scene has launches as well as shots
  // that must not carry over.
  w.advance(4100);
  for (double y : {100.0, 200.0}) w.tap(10, y);
  ASSERT_EQ(countersOf(first).shots, 2);
  w.openMenu(first);
  w.pressMenuButton(first, "setup1gButtonID");
  // Through the loading scene, up to the fresh scene's build.
  for (int f = 0; f < 120 && w.engine.scenes().requested() != "level1-toss75"; ++f) w.engine.runFrame();
  ASSERT_EQ(w.engine.scenes().requested(), "level1-toss75");
  auto& fresh = w.current();
  EXPECT_EQ(shotText(fresh), "BULLETS USED: 0");
  EXPECT_EQ(hitText(fresh), "CANS HIT: 0");
  // The world's launch total includes the earlier scene, so only the difference is meaningful.
  int before = w.launches();
  w.advance(1900);
  EXPECT_EQ(w.launches(), before);
  // Together with the 1900 ms above this makes 2050 ms, just past the first launch at 2000.
  w.advance(150);
  EXPECT_EQ(w.launches(), before + 1);
}

}  // namespace
