// Setup 16: a world without gravity, balloons that only drift, and two bombs each
// going off once into a short-lived blast circle that pushes by the force rule.
#include "scenes/setups/setup16.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sprite.h"
#include "special_fixture.h"
#include "support/body_material.h"

namespace {

using setups::Setup16State;
using special_test::bulletAt;
using special_test::SpecialWorld;
using special_test::touchFor;

constexpr double kBombCx[2] = {622, 822}, kBombCy[2] = {390, 190};  // 44 x 80 bombs
// Group A around bomb 1, then group B, moved by (+200, -200).
const eng::Vec2 kBalloonCentres[6] = {{620, 270}, {620, 480}, {720, 375}, {820, 70}, {820, 280}, {920, 175}};

// Enters level16 anew for each test, so no bomb is spent and no balloon has drifted when a test
// begins. Most tests set a bomb off with a bullet placed by hand, which leaves aim and flight time
// out of the result.
class Setup16Test : public special_test::SceneTest<Setup16State> {
 protected:
  void SetUp() override { enter("level16"); }

  const setups::BlastBomb& blast(int i) { return *st->blasts.at(static_cast<size_t>(i)); }
  // Puts a bullet on bomb i and runs the frame in which it goes off.
  eng::DisplayPtr setOff(int i) {
    // The bullet's centre lies 20 left of the bomb's, inside its half width of 22 (602 against a
    // left edge of 600). The two overlap from the start, so one frame is enough for the contact.
    auto b = bulletAt(*scene, kBombCx[i] - 20, kBombCy[i]);
    w.engine.runFrame();
    return b;
  }
  eng::Vec2 velocity(const eng::DisplayPtr& obj) { return w.body(obj).linearVelocity(); }
};

TEST_F(Setup16Test, BuildsBalloonsAndBombsInAWorldWithoutGravity) {
  EXPECT_EQ(scene->titleLabel()->text(), "SETUP 16");
  EXPECT_DOUBLE_EQ(w.engine.physics().gravity().x, 0);
  EXPECT_DOUBLE_EQ(w.engine.physics().gravity().y, 0);
  ASSERT_TRUE(st->explosionSound);
  EXPECT_EQ(st->explosionSound->name, "explosion.wav");

  auto& g = scene->group();
  int at = g.indexOf(scene->titleLabel().get());
  const eng::DisplayPtr walls[] = {st->box.top, st->box.bottom, st->box.left, st->box.right};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.indexOf(walls[i].get()), at + 1 + i);

  ASSERT_EQ(st->balloons.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("balloon " + std::to_string(i + 1));
    const auto& b = st->balloons[i];
    EXPECT_DOUBLE_EQ(b->x, kBalloonCentres[i].x);
    EXPECT_DOUBLE_EQ(b->y, kBalloonCentres[i].y);
    EXPECT_EQ(b->name, "balloon");
    EXPECT_EQ(w.body(b).type(), eng::BodyType::Dynamic);
    EXPECT_EQ(g.indexOf(b.get()), at + 5 + static_cast<int>(i));
  }
  const char* tags[] = {"bomb", "bomb2"};
  const eng::Vec2 corners[] = {{600, 350}, {800, 150}};
  ASSERT_EQ(st->bombs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(tags[i]);
    const auto& b = st->bombs[i];
    EXPECT_EQ(b->name, tags[i]);
    EXPECT_EQ(b->type, tags[i]);
    auto bb = b->contentBounds();
    EXPECT_DOUBLE_EQ(bb.xMin, corners[i].x);
    EXPECT_DOUBLE_EQ(bb.yMin, corners[i].y);
    EXPECT_DOUBLE_EQ(b->x, kBombCx[i]);
    EXPECT_DOUBLE_EQ(b->y, kBombCy[i]);
    EXPECT_EQ(w.body(b).type(), eng::BodyType::Static);
    test_support::expectMaterial(w.body(b), 40, {0.2, 0.1, 0.5});
    EXPECT_EQ(g.indexOf(b.get()), at + 11 + i);
    EXPECT_FALSE(blast(i).goneOff());
    EXPECT_EQ(blast(i).circle(), nullptr);
  }
  EXPECT_EQ(blast(0).params().circleName, "circle");
  EXPECT_EQ(blast(1).params().circleName, "circle2");
  EXPECT_EQ(g.indexOf(scene->gun().group().get()), at + 13);
  EXPECT_TRUE(range_test::blasts(g).empty());
}

TEST_F(Setup16Test, NothingFallsAndBulletsFlyLevel) {
  w.engine.advance(3000);
  for (size_t i = 0; i < 6; ++i) {
    // Balloons 2 and 5 start with their crowns inside their bombs' bottom edges and
    // are eased out once.
    double slack = (i == 1 || i == 4) ? 25 : 0.01;
    EXPECT_NEAR(st->balloons[i]->x, kBalloonCentres[i].x, slack) << i + 1;
    EXPECT_NEAR(st->balloons[i]->y, kBalloonCentres[i].y, slack) << i + 1;
    auto v = velocity(st->balloons[i]);
    EXPECT_LT(std::hypot(v.x, v.y), 1) << "balloon " << i + 1 << " has come to rest";
  }
  scene->fire(touchFor(580));  // under every balloon and bomb
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  double y0 = bullet->y;
  w.runUntil([&] { return bullet->removed() || bullet->x > 900; });
  EXPECT_FALSE(bullet->removed());
  EXPECT_NEAR(bullet->y, y0, 0.01);
  ASSERT_TRUE(w.runUntil([&] { return bullet->removed(); }, 500)) << "the right box wall takes it";
}

TEST_F(Setup16Test, BulletOnlyPushesABalloonAndTheBoxKeepsItIn) {
  const auto& balloon = st->balloons[0];
  scene->fire(touchFor(270));
  auto bullet = special_test::bulletsIn(scene->group()).at(0);
  // A sideways speed above 10 shows that the push arrived, and the bullet must outlive it: a
  // balloon does not use bullets up as a bomb does.
  ASSERT_TRUE(w.runUntil([&] { return velocity(balloon).x > 10; }, 1500));
  EXPECT_FALSE(bullet->removed());
  // With no gravity a pushed balloon drifts on, so eight seconds let it meet the box walls before
  // the positions are checked.
  w.engine.advance(8000);
  for (auto& b : st->balloons) {
    EXPECT_FALSE(b->removed());
    EXPECT_GT(b->x, 0);
    EXPECT_LT(b->x, 1024);
    EXPECT_GT(b->y, 0);
    EXPECT_LT(b->y, 600);
  }
}

TEST_F(Setup16Test, HitBombExplodesAtOnceThenGivesWayToItsCircle) {
  auto bullet = setOff(0);
  EXPECT_TRUE(blast(0).goneOff());
  EXPECT_TRUE(bullet->removed());
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  auto ex = range_test::blasts(scene->group());
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0]->id, "explosion1");
  EXPECT_DOUBLE_EQ(ex[0]->x, kBombCx[0]);
  EXPECT_DOUBLE_EQ(ex[0]->y, kBombCy[0]);
  EXPECT_DOUBLE_EQ(ex[0]->xScale, (44 + 100) / 100.0);
  EXPECT_EQ(scene->group().children().back(), ex[0]) << "drawn above everything";
  EXPECT_FALSE(st->bombs[0]->removed()) << "still there for 10 ms";

  w.engine.runFrame();  // 16.7 ms
  EXPECT_TRUE(st->bombs[0]->removed());
  auto circle = blast(0).circle();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->myName, "circle");
  EXPECT_DOUBLE_EQ(circle->radius, 280);
  EXPECT_EQ(circle->fill.a, 0);
  EXPECT_EQ(circle->fill.r + circle->fill.g + circle->fill.b, 0) << "black";
  EXPECT_DOUBLE_EQ(circle->x, kBombCx[0]);
  EXPECT_DOUBLE_EQ(circle->y, kBombCy[0]);
  auto body = w.body(circle);
  EXPECT_EQ(body.type(), eng::BodyType::Static);
  EXPECT_TRUE(body.isSensor());

  w.engine.advance(100);
  EXPECT_EQ(blast(0).circle(), nullptr);
  EXPECT_TRUE(circle->removed());
  w.engine.advance(300);
  EXPECT_FALSE(ex[0]->visible);
  EXPECT_FALSE(ex[0]->removed()) << "stays, hidden";
  EXPECT_FALSE(st->bombs[1]->removed()) << "the other bomb is not set off by the blast";
  EXPECT_FALSE(blast(1).goneOff());
}

TEST_F(Setup16Test, BlastPushesTheBalloonsAroundItsBombAwayFromIt) {
  setOff(0);
  w.engine.advance(150);
  // Balloon 1 sits above the bomb, balloon 2 below it; group B is out of reach.
  EXPECT_LT(velocity(st->balloons[0]).y, -20);
  EXPECT_GT(velocity(st->balloons[1]).y, 20);
  // These are balloons 4 to 6, the group by the other bomb; a speed under 1 counts as unmoved.
  // Since y grows downwards, the negative speed above means up.
  for (size_t i = 3; i < 6; ++i) {
    auto v = velocity(st->balloons[i]);
    EXPECT_LT(std::hypot(v.x, v.y), 1) << "balloon " << i + 1;
  }
}

TEST_F(Setup16Test, BodiesArrivingWhileTheCircleLivesArePushedByTheForceRule) {
  setOff(0);
  w.engine.runFrame();
  ASSERT_NE(blast(0).circle(), nullptr);
  // Offsets from the bomb's centre and the sideways force expected there. The values follow 92 -
  // dx from the centre rightwards and -92 - dx to its left: 30 gives 62, -30 gives -62, -92 gives
  // 0, and -100 gives 8, so beyond 92 on the left the push turns back inwards. The vertical force
  // is dy itself.
  struct Case {
    double dx, dy, fx;
  };
  // Bullets (0.8 kg) arrive at rest; one push of (fx, dy) for one 1/60 s step.
  const Case cases[] = {{0, -45, 92},  {30, -35, 62}, {-30, -25, -62},
                        {-92, -15, 0}, {45, 10, 47},  {-100, 0, 8}};
  std::vector<eng::DisplayPtr> bullets;
  for (const auto& c : cases) bullets.push_back(bulletAt(*scene, kBombCx[0] + c.dx, kBombCy[0] + c.dy));
  // Two frames run, yet the speeds below match a single step's push, so staying inside the circle
  // must not add a second one.
  w.engine.runFrame();
  w.engine.runFrame();
  // This comes to about 0.833, so a force of 92 gives about 76.7 units per second and a dy of -45
  // gives -37.5.
  const double perForce = 1.0 / 0.8 / 60 * 40;  // units per second per force unit
  for (size_t i = 0; i < bullets.size(); ++i) {
    SCOPED_TRACE("dx " + std::to_string(cases[i].dx));
    ASSERT_FALSE(bullets[i]->removed());
    auto v = velocity(bullets[i]);
    EXPECT_NEAR(v.x, cases[i].fx * perForce, 0.5);
    EXPECT_NEAR(v.y, cases[i].dy * perForce, 0.5);
  }
  // Gone 100 ms after the hit: a later arrival is not pushed.
  w.engine.advance(100);
  // Inside a living circle this offset would earn 62 x 0.833, about 52 units per second, so a
  // speed of zero proves the circle gone.
  auto late = bulletAt(*scene, kBombCx[0] + 30, kBombCy[0]);
  w.engine.advance(50);
  EXPECT_NEAR(velocity(late).x, 0, 1e-6);
}

TEST_F(Setup16Test, TheCircleReachesBodiesWithin120OfItsCentreOnly) {
  setOff(0);
  w.engine.runFrame();
  ASSERT_NE(blast(0).circle(), nullptr);
  EXPECT_NEAR(test_support::circleRadius(w.body(blast(0).circle()), 40), 120, 1e-4);
  // Left of bomb 1, clear of the balloons: 110 from the centre (its near edge at
  // 106), and 130 up and to the left (its nearest corner about 125 away).
  auto near = bulletAt(*scene, kBombCx[0] - 110, kBombCy[0]);
  auto far = bulletAt(*scene, kBombCx[0] - 120, kBombCy[0] - 50);
  w.engine.runFrame();
  w.engine.runFrame();
  EXPECT_GT(velocity(near).x, 10) << "beyond 92 the push points back to the centre";
  EXPECT_NEAR(velocity(far).x, 0, 1e-6);
  EXPECT_NEAR(velocity(far).y, 0, 1e-6);
}

TEST_F(Setup16Test, TwoBulletsAtOnceGiveOneExplosion) {
  // Ten above and ten below the centre, both bullets overlap the 80 high bomb and touch it in the
  // same frame.
  auto first = bulletAt(*scene, kBombCx[0] - 20, kBombCy[0] - 10);
  auto second = bulletAt(*scene, kBombCx[0] - 20, kBombCy[0] + 10);
  w.engine.runFrame();
  w.engine.advance(200);
  EXPECT_EQ(w.plays("explosion.wav"), 1);
  EXPECT_EQ(range_test::blasts(scene->group()).size(), 1u);
  EXPECT_EQ(blast(0).circlesMade(), 1);
  // Which contact is handled first is left open; the test only asks that exactly one bullet is
  // gone.
  EXPECT_NE(first->removed(), second->removed()) << "only the first bullet is removed";
}

TEST_F(Setup16Test, BothBombsGoOffIndependentlyAndTheSceneStaysPlayable) {
  setOff(0);
  setOff(1);
  // The second hit's frame already made the first circle, and this one makes the second. The first
  // is then only about 17 ms old, so both must exist together.
  w.engine.runFrame();
  ASSERT_NE(blast(0).circle(), nullptr);
  ASSERT_NE(blast(1).circle(), nullptr);
  EXPECT_EQ(blast(1).circle()->myName, "circle2");
  auto ex = range_test::blasts(scene->group());
  ASSERT_EQ(ex.size(), 2u);
  EXPECT_EQ(ex[1]->id, "explosion2");
  EXPECT_EQ(w.plays("explosion.wav"), 2);
  w.engine.advance(500);
  EXPECT_EQ(blast(0).circle(), nullptr);
  EXPECT_EQ(blast(1).circle(), nullptr);
  for (double y : {100.0, 250.0, 400.0, 520.0}) {
    scene->fire(touchFor(y));
    w.engine.advance(300);
  }
  w.engine.advance(3000);
  for (auto& b : st->balloons) EXPECT_FALSE(b->removed());
  // Still two plays: shots fired after the blasts find no bomb left to set off.
  EXPECT_EQ(w.plays("explosion.wav"), 2);
}

TEST_F(Setup16Test, PendingBlastTimersDoNothingAfterTearDown) {
  setOff(0);
  // The scene is cleaned after the hit but before the 10 ms are up, so the bomb's removal and the
  // circle are both still pending and must never happen.
  scene->clean();
  w.engine.advance(300);
  EXPECT_EQ(blast(0).circlesMade(), 0);
  EXPECT_FALSE(st->bombs[0]->removed());
  EXPECT_TRUE(st->explosionSound == nullptr || st->explosionSound->released);
  EXPECT_EQ(scene->pendingTimers(), 0u);
}

// It does without the fixture because it changes scenes itself and looks at the state of a second
// entry.
TEST(Setup16Leave, BombHitJustBeforeTheSceneGoesLeavesNothingBehind) {
  SpecialWorld w;
  auto& s = w.enter("level16");
  w.engine.scenes().go("loadlevel16");
  // The old scene is still there at 440 ms, so the bullet can hit its bomb while the change is
  // under way and the blast's delays run into the scene's end.
  w.engine.advance(440);
  bulletAt(s, kBombCx[0] - 20, kBombCy[0]);
  w.engine.advance(1200);
  auto& again = range_test::stateOf<Setup16State>(w.current());
  EXPECT_FALSE(again.blasts.at(0)->goneOff());
  EXPECT_EQ(again.bombs.size(), 2u);
  EXPECT_FALSE(again.bombs[0]->removed());
}

}  // namespace
