// The toss launcher: its random draws, the launch step's placement and order, the
// launch timer's life and the slots every toss mode shares.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/toss/can_toss.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

TEST(RandomInRange, StaysInItsHalfOpenRangeAndFillsIt) {
  struct Case {
    double low, high;
  };
  const Case cases[] = {{300, 500}, {-100, 100}, {10, 50}, {320, 520}, {0, 1}};
  eng::rng().seed(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    double lo = c.high, hi = c.low;
    for (int i = 0; i < 5000; ++i) {
      double v = toss::randomInRange(c.low, c.high);
      ASSERT_GE(v, c.low);
      ASSERT_LT(v, c.high);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    double span = c.high - c.low;
    EXPECT_LT(lo, c.low + span * 0.01);
    EXPECT_GT(hi, c.high - span * 0.01);
  }
}

TEST(LaunchLeft, WholeNumbersFromAThirdToTwoThirdsOfTheWidth) {
  eng::rng().seed(11);
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 20000; ++i) {
    double x = toss::launchLeft();
    ASSERT_EQ(x, std::floor(x));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_EQ(lo, 341);
  EXPECT_EQ(hi, 682);
}

// What one launch should draw, replayed on a generator seeded alike.
struct Draws {
  double left, vx, vy, spin, next;
};
Draws replay(uint64_t seed, const toss::LauncherParams& p) {
  eng::Random r;
  r.seed(seed);
  Draws d;
  d.left = static_cast<double>(r.whole(1024.0 / 3, 1024 - 1024.0 / 3));
  d.vy = -r.inRange(p.vertical.low, p.vertical.high);
  d.vx = r.inRange(p.horizontal.low, p.horizontal.high);
  d.spin = r.inRange(p.spin.low, p.spin.high);
  if (r.real() < 0.5) d.spin = -d.spin;
  d.next = r.real();
  return d;
}

class LaunchStepTest : public ::testing::Test {
 protected:
  TossWorld w;
  range::RangeScene* scene = nullptr;
  void SetUp() override { scene = &w.enter("level1-can-toss"); }
};

TEST_F(LaunchStepTest, FiveDrawsInOrderPlaceAndThrowTheObject) {
  auto params = toss::canTossParams();
  int negative = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Draws d = replay(seed, params);
    eng::rng().seed(seed);
    int soundsBefore = w.launches();
    auto can = toss::launchStep(*scene, params);
    // Exactly five draws: the generator is where the replay left it.
    EXPECT_DOUBLE_EQ(eng::rng().real(), d.next);
    eng::Bounds b = can->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, d.left);
    EXPECT_DOUBLE_EQ(b.yMin, 600);
    EXPECT_DOUBLE_EQ(b.width(), 24);
    auto body = w.engine.physics().bodyOf(can.get());
    ASSERT_TRUE(body.valid());
    EXPECT_EQ(body.type(), eng::BodyType::Dynamic);
    EXPECT_NEAR(body.linearVelocity().x, d.vx, 1e-3);
    EXPECT_NEAR(body.linearVelocity().y, d.vy, 1e-3);
    EXPECT_NEAR(body.angularVelocity(), d.spin, 1e-3);
    EXPECT_GE(std::abs(d.spin), 10);
    negative += d.spin < 0;
    EXPECT_EQ(w.launches(), soundsBefore + 1);
    // Can Toss's can carries no tags.
    EXPECT_TRUE(can->type.empty() && can->name.empty() && can->myName.empty());
    // Above everything but the tab menu and the bars.
    auto& kids = scene->group().children();
    ASSERT_GE(kids.size(), 4u);
    EXPECT_EQ(kids[kids.size() - 4], can);
    EXPECT_EQ(kids[kids.size() - 3], scene->menu().group());
    EXPECT_EQ(kids[kids.size() - 2], scene->leftBar());
    EXPECT_EQ(kids[kids.size() - 1], scene->rightBar());
  }
  EXPECT_GT(negative, 0);
  EXPECT_LT(negative, 40) << "both spin directions occur";
}

TEST_F(LaunchStepTest, TheObjectStartsBelowTheContentAndClearOfTheFloor) {
  auto can = toss::launchStep(*scene, toss::canTossParams());
  w.engine.runFrame();
  EXPECT_FALSE(can->removed()) << "the floor's top edge lies 75 below the bottom edge";
  EXPECT_LT(can->y, 600 + 20) << "already on its way up";
}

TEST(LaunchTimer, FiresItsRepeatCountThenCleanIsHarmless) {
  eng::TimerQueue timers;
  toss::LaunchTimer t;
  t.clean();  // never started: nothing to cancel
  EXPECT_FALSE(t.held());
  int fired = 0;
  t.start(timers, 2000, 3, [&] { ++fired; });
  EXPECT_TRUE(t.held());
  timers.runDue(1999);
  EXPECT_EQ(fired, 0);
  for (double at : {2000.0, 4000.0, 6000.0, 8000.0, 10000.0}) timers.runDue(at);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(t.held());
  EXPECT_FALSE(t.pending());
  t.clean();
  EXPECT_FALSE(t.held());
  t.clean();
}

TEST(LaunchTimer, CleanStopsAnEndlessTimer) {
  eng::TimerQueue timers;
  toss::LaunchTimer t;
  int fired = 0;
  t.start(timers, 2000, 0, [&] { ++fired; });
  for (int i = 1; i <= 10; ++i) timers.runDue(2000.0 * i);
  EXPECT_EQ(fired, 10);
  EXPECT_TRUE(t.pending());
  t.clean();
  for (int i = 11; i <= 13; ++i) timers.runDue(2000.0 * i);
  EXPECT_EQ(fired, 10);
}

}  // namespace
