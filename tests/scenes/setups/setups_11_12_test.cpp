// Setups 11 and 12: the stacks and bombs of the table, the drawing order, the
// falling bomb 2, what shooting each bomb does, and a fresh entry after the blasts.
#include "scenes/setups/setups_11_12.h"

#include <gtest/gtest.h>

#include "bomb_fixture.h"

namespace {

using bomb_test::bombNamed;
using bomb_test::BombWorld;
using bomb_test::circles;
using bomb_test::touchFor;
using range_test::blasts;
using range_test::imagesOf;

TEST(BlastSetupTable, StacksCountsAndCornersOfBothSetups) {
  struct StackCase {
    int setup;
    size_t stack, cans;
    eng::Vec2 first, eighth, ninth, last;
  };
  const StackCase cases[] = {
      {11, 0, 48, {754, 380}, {754, 100}, {778, 380}, {874, 100}},
      {12, 0, 48, {754, 380}, {754, 100}, {778, 380}, {874, 100}},
      {12, 1, 12, {710, 300}, {734, 260}, {734, 220}, {734, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("setup " + std::to_string(c.setup) + " stack " + std::to_string(c.stack));
    const auto* setup = setups::findBlastSetup(c.setup);
    ASSERT_NE(setup, nullptr);
    const auto& s = setup->stacks.at(c.stack);
    auto p = setups::canPositions(s.stack, s.baseTop);
    ASSERT_EQ(p.size(), c.cans);
    auto same = [](eng::Vec2 a, eng::Vec2 b) { return a.x == b.x && a.y == b.y; };
    EXPECT_TRUE(same(p[0], c.first));
    EXPECT_TRUE(same(p[7], c.eighth));
    EXPECT_TRUE(same(p[8], c.ninth));
    EXPECT_TRUE(same(p.back(), c.last));
  }
}

TEST(BlastSetupTable, BombsStandAndBlastOfEachSetup) {
  const auto* s11 = setups::findBlastSetup(11);
  const auto* s12 = setups::findBlastSetup(12);
  ASSERT_TRUE(s11 && s12);
  for (const auto* s : {s11, s12}) {
    EXPECT_EQ(s->standImage, "stand-1.png");
    EXPECT_EQ(s->standLeft, 665);
    EXPECT_EQ(s->standTop, 420);
    EXPECT_EQ(s->blast.displayRadius, 180);
    EXPECT_EQ(s->blast.bodyRadius, 90);
    EXPECT_EQ(s->blast.circleName, "circle");
  }
  ASSERT_EQ(s11->bombs.size(), 1u);
  ASSERT_EQ(s12->bombs.size(), 2u);
  struct BombCase {
    const setups::BombPlacement& b;
    double left, top;
    eng::BodyType body;
    const char *tag, *explosion;
  };
  for (const auto& c : {BombCase{s11->bombs[0], 705, 340, eng::BodyType::Static, "bomb", "explosion1"},
                        BombCase{s12->bombs[0], 710, 340, eng::BodyType::Static, "bomb", "explosion1"},
                        BombCase{s12->bombs[1], 795, 18, eng::BodyType::Dynamic, "bomb2", "explosion2"}}) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(c.b.left, c.left);
    EXPECT_EQ(c.b.top, c.top);
    EXPECT_EQ(c.b.body, c.body);
    EXPECT_EQ(c.b.tag, c.tag);
    EXPECT_EQ(c.b.explosionId, c.explosion);
  }
}

// The scene group's children, each named by its image file or its role.
std::vector<std::string> drawingOrder(range::RangeScene& s) {
  std::vector<std::string> out;
  // Children come in drawing order, the last one on top, so the list also tells what covers what.
  for (auto& c : s.group().children()) {
    const auto* o = c.get();
    // Known parts are matched by identity before the image test. A part that is itself an image
    // therefore appears by its role and not by its file name.
    if (o == s.titleLabel().get())
      out.push_back("title");
    else if (o == s.gun().group().get())
      out.push_back("gun");
    else if (o == s.walls().floor.get())
      out.push_back("floor");
    else if (o == s.walls().right.get())
      out.push_back("right wall");
    else if (o == s.walls().left.get())
      out.push_back("left wall");
    else if (o == s.menu().group().get())
      out.push_back("menu");
    else if (o == s.leftBar().get())
      out.push_back("left bar");
    else if (o == s.rightBar().get())
      out.push_back("right bar");
    else if (auto* img = dynamic_cast<const eng::Image*>(o))
      out.push_back(img->file + (img->name.empty() ? "" : ":" + img->name));
    else
      out.push_back(o->kind());
  }
  return out;
}

TEST(BlastSetupScenes, DrawingOrderAfterTheBuild) {
  for (int n : {11, 12}) {
    SCOPED_TRACE(n);
    BombWorld w;
    auto& s = w.enter("level" + std::to_string(n));
    std::vector<std::string> want = {"bricks.png", "title", "stand-1.png"};
    // Setup 12 adds its small stack of 12 to the 48. Cans have no name, so they are listed by file
    // alone, while bombs carry theirs after a colon; both stacks come before any bomb.
    want.insert(want.end(), n == 11 ? 48 : 60, "soda_can.png");
    if (n == 11) {
      want.push_back("bomb.png:bomb");
    } else {
      want.push_back("bomb.png:bomb");
      want.push_back("bomb.png:bomb2");
    }
    for (const char* rest : {"gun", "floor", "right wall", "left wall", "menu", "left bar", "right bar"})
      want.push_back(rest);
    EXPECT_EQ(drawingOrder(s), want);
    EXPECT_EQ(s.titleLabel()->text(), "SETUP " + std::to_string(n));
    EXPECT_TRUE(w.loaded("explosion.wav"));
  }
}

TEST(BlastSetupScenes, CansAndBombsAreBuiltAtTheirCornersWithTheirBodies) {
  struct Can {
    // Indices run on across the stacks: 47 is the big stack's last can, 48 and 59 are the first
    // and last of the small one.
    size_t index;  // in the order the cans are made
    double left, top;
  };
  struct Bomb {
    double left, top;
    eng::BodyType body;
    const char* tag;
  };
  struct Case {
    const char* scene;
    size_t cans;
    std::vector<Can> corners;  // first, eighth, ninth and last of the big stack, then the small one's ends
    std::vector<Bomb> bombs;
  };
  const Case cases[] = {
      {"level11",
       48,
       {{0, 754, 380}, {7, 754, 100}, {8, 778, 380}, {47, 874, 100}},
       {{705, 340, eng::BodyType::Static, "bomb"}}},
      {"level12",
       60,
       {{0, 754, 380}, {7, 754, 100}, {8, 778, 380}, {47, 874, 100}, {48, 710, 300}, {59, 734, 100}},
       {{710, 340, eng::BodyType::Static, "bomb"}, {795, 18, eng::BodyType::Dynamic, "bomb2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    BombWorld w;
    auto& s = w.enter(c.scene);
    // Everything is read right after entry, before more frames let bomb 2 fall or the cans settle;
    // that is why the corners can be compared exactly.
    auto cans = imagesOf(s.group(), "soda_can.png");
    ASSERT_EQ(cans.size(), c.cans);
    for (const auto& can : c.corners) {
      auto box = cans.at(can.index)->contentBounds();
      EXPECT_EQ(box.xMin, can.left) << can.index;
      EXPECT_EQ(box.yMin, can.top) << can.index;
    }
    // All cans must be free to move, or a blast could not throw them, whatever the type of the
    // bomb's own body.
    for (auto& can : cans) EXPECT_EQ(w.engine.physics().bodyOf(can.get()).type(), eng::BodyType::Dynamic);
    auto bombs = imagesOf(s.group(), setups::kBombImage);
    ASSERT_EQ(bombs.size(), c.bombs.size());
    for (size_t i = 0; i < bombs.size(); ++i) {
      auto box = bombs[i]->contentBounds();
      EXPECT_EQ(box.xMin, c.bombs[i].left);
      EXPECT_EQ(box.yMin, c.bombs[i].top);
      EXPECT_EQ(bombs[i]->name, c.bombs[i].tag);
      EXPECT_EQ(bombs[i]->type, c.bombs[i].tag);
      EXPECT_EQ(bombs[i]->myName, "");
      EXPECT_EQ(w.engine.physics().bodyOf(bombs[i].get()).type(), c.bombs[i].body);
    }
  }
}

TEST(BlastSetupScenes, Setup12sBomb2DropsOntoTheBigStackAndRidesThere) {
  BombWorld w;
  auto& s = w.enter("level12");
  // The fall is short: a top edge at 18 puts the 80 high bomb's foot at 98, two units above the
  // stack's top edge at 100. The rest of the time shows that it stays there.
  w.engine.advance(1500);
  auto bomb2 = bombNamed(s.group(), "bomb2");
  ASSERT_NE(bomb2, nullptr);
  auto box = bomb2->contentBounds();
  EXPECT_GE(box.yMin, 18 - 0.5);          // fell, if only a little
  EXPECT_LT(std::abs(bomb2->y - 60), 4);  // its foot on the top row's top edge (100)
  EXPECT_GT(bomb2->x, 754);
  // The right limit is the last column's left edge plus one can's width, 874 + 24 = 898.
  EXPECT_LT(bomb2->x, 898);
}

struct ShotCase {
  const char* scene;
  const char* bomb;
  const char* explosion;
};

TEST(BlastSetupPlay, ShootingABombShowsItsExplosionThenItsCircleThrowsTheCans) {
  for (auto c : {ShotCase{"level11", "bomb", "explosion1"}, ShotCase{"level12", "bomb", "explosion1"},
                 ShotCase{"level12", "bomb2", "explosion2"}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.bomb);
    BombWorld w;
    auto& s = w.enter(c.scene);
    w.engine.advance(1000);  // bomb 2 settles
    auto bomb = bombNamed(s.group(), c.bomb);
    ASSERT_NE(bomb, nullptr);
    auto stand = s.stands()[0];
    // The position is copied before the shot, so that the end of the test can show the blast left
    // the stand where it was.
    eng::Vec2 standAt{stand->x, stand->y};
    // The aim is at the bomb's left edge, where a bullet coming from the left meets it, and at its
    // present height, since bomb 2 has moved since the build.
    w.press(500, touchFor(bomb->contentBounds().xMin, bomb->y));
    ASSERT_TRUE(w.runUntil([&] { return !blasts(s.group()).empty(); }));
    // The wait ends in the frame the explosion appears, while the bomb is still there, so its
    // place now is where the picture must be.
    eng::Vec2 hitAt{bomb->x, bomb->y};
    auto b = blasts(s.group());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->id, c.explosion);
    EXPECT_NEAR(b[0]->x, hitAt.x, 1e-9);
    EXPECT_NEAR(b[0]->y, hitAt.y, 1e-9);
    EXPECT_DOUBLE_EQ(b[0]->xScale, 1.44);
    EXPECT_EQ(w.plays("explosion.wav"), 1);
    EXPECT_EQ(s.bulletCount(), 0u);
    EXPECT_FALSE(bomb->removed());  // for 10 ms more
    // This frame of about 16.7 ms outlasts the 10 ms delay, and the circle takes the bomb's place.
    w.engine.runFrame();
    EXPECT_TRUE(bomb->removed());
    auto cs = circles(s.group());
    ASSERT_EQ(cs.size(), 1u);
    // The tolerance is wider than for the explosion because a dynamic bomb can still move a little
    // between the hit and its removal.
    EXPECT_NEAR(cs[0]->x, hitAt.x, 1);
    // Cans near the bomb are on their way.
    w.engine.advance(3 * eng::Engine::kFrameMs);
    double fastest = 0;
    for (auto& can : imagesOf(s.group(), "soda_can.png")) {
      auto v = w.engine.physics().bodyOf(can.get()).linearVelocity();
      // Only the fastest can counts: those far from the bomb may hardly move, and which ones are
      // thrown depends on the bomb shot.
      fastest = std::max(fastest, std::hypot(v.x, v.y));
    }
    EXPECT_GT(fastest, 100);
    w.engine.advance(200);
    EXPECT_TRUE(circles(s.group()).empty());
    EXPECT_EQ(stand->x, standAt.x);
    EXPECT_EQ(stand->y, standAt.y);
    // Still one play, so neither the circle nor the flying cans set off another explosion.
    EXPECT_EQ(w.plays("explosion.wav"), 1);
  }
}

TEST(BlastSetupPlay, Setup12BothBombsWithin100msMakeTwoCirclesAtOnce) {
  BombWorld w;
  auto& s = w.enter("level12");
  w.engine.advance(1000);
  auto bomb1 = bombNamed(s.group(), "bomb");
  auto bomb2 = bombNamed(s.group(), "bomb2");
  ASSERT_TRUE(bomb1 && bomb2);
  // Bomb 2 lies further right: its shot goes first so both land together.
  w.press(500, touchFor(795, bomb2->y));
  // The gap of 70 ms makes up for the longer flight to bomb 2, whose left edge is at 795 against
  // 710.
  w.engine.advance(70);
  w.press(500, touchFor(710, bomb1->y));
  size_t most = 0;
  for (int i = 0; i < 120; ++i) {
    // Circles are short-lived, so they are counted in each of 120 frames, about two seconds, and
    // the highest count is kept. It reaches 2 only if their lives overlap.
    most = std::max(most, circles(s.group()).size());
    w.engine.runFrame();
  }
  EXPECT_EQ(most, 2u);
  EXPECT_EQ(blasts(s.group()).size(), 2u);
  EXPECT_EQ(w.plays("explosion.wav"), 2);
  EXPECT_TRUE(imagesOf(s.group(), setups::kBombImage).empty());
}

TEST(BlastSetupPlay, Setup12Bomb2TakenByAWallNeverGoesOff) {
  BombWorld w;
  auto& s = w.enter("level12");
  auto bomb2 = bombNamed(s.group(), "bomb2");
  // Carried down onto the floor wall.
  bomb2->x = 500;
  bomb2->y = 700;
  // The bomb is moved by hand onto the floor wall; two frames are given for the contact and the
  // removal.
  w.engine.runFrame();
  w.engine.runFrame();
  EXPECT_TRUE(bomb2->removed());
  // The shot goes to where bomb 2 would have rested, centre height 60, to show that nothing there
  // can still go off.
  w.press(500, touchFor(795, 60));
  w.engine.advance(2000);
  EXPECT_TRUE(blasts(s.group()).empty());
  EXPECT_EQ(w.plays("explosion.wav"), 0);
  EXPECT_TRUE(circles(s.group()).empty());
}

TEST(BlastSetupPlay, AFreshEntryAfterTheBlastsHasEverythingBackInPlace) {
  BombWorld w;
  auto& s = w.enter("level11");
  // The target is the bomb's left edge at 705 and its centre height, 340 + 40 = 380.
  w.press(500, touchFor(705, 380));
  ASSERT_TRUE(w.runUntil([&] { return imagesOf(s.group(), setups::kBombImage).empty(); }));
  w.engine.advance(2000);
  ASSERT_TRUE(w.engine.scenes().go("loadlevel11"));
  w.engine.advance(1500);
  // The scene is fetched again because s refers to the one that was left.
  auto& again = w.current();
  EXPECT_EQ(again.titleLabel()->text(), "SETUP 11");
  EXPECT_EQ(imagesOf(again.group(), setups::kBombImage).size(), 1u);
  EXPECT_EQ(again.canCount(), 48u);
  EXPECT_TRUE(blasts(again.group()).empty());
}

TEST(BlastSetupPlay, SceneButtonReleasesTheExplosionSoundWithTheOthersAt450ms) {
  BombWorld w;
  auto& s = w.enter("level12");
  w.tap(range_test::RangeWorld::kMenuTabX, w.menuTabY(s));
  w.engine.advance(250);
  // The menu must have finished rising before the button's bounds are read, or the tap could miss
  // it.
  ASSERT_EQ(s.menuState(), "up");
  auto btn = s.menu().button("setup1ButtonID");
  ASSERT_TRUE(btn);
  auto b = btn->contentBounds();
  w.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 7);
  // 450 ms after the change are 27 frames: loaded through the 26th, gone in the 27th.
  for (int i = 0; i < 26; ++i) w.engine.runFrame();
  EXPECT_TRUE(w.loaded("explosion.wav"));
  // A frame lasts 1000 / 60 ms, so 26 frames make about 433 ms and the 27th reaches 450.
  w.engine.runFrame();
  EXPECT_FALSE(w.loaded("explosion.wav"));
  EXPECT_FALSE(w.loaded("shot.wav"));
}

}  // namespace
