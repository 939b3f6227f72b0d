// The toss launcher: its random draws, the launch step's placement and order, what
// every toss mode throws and when, and the launch timer's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/toss/can_toss.h"
#include "toss_fixture.h"

namespace {

using toss_test::TossWorld;

TEST(RandomInRange, StaysInItsHalfOpenRangeAndFillsIt) {
  struct Case {
    double low, high;
  };
  const Case cases[] = {{300, 500}, {-100, 100}, {10, 50}, {320, 520}, {0, 1}};
  eng::Random random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    double lo = c.high, hi = c.low;
    for (int i = 0; i < 5000; ++i) {
      double v = toss::randomInRange(random, c.low, c.high);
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
  eng::Random random(11);
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 20000; ++i) {
    double x = toss::launchLeft(random);
    ASSERT_EQ(x, std::floor(x));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_EQ(lo, 341);
  EXPECT_EQ(hi, 682);
}

// What one launch of Can Toss should draw, replayed on a generator seeded alike.
struct Draws {
  double left, vx, vy, spin, next;
};
Draws replay(uint64_t seed, double upLow = 300, double upHigh = 500) {
  eng::Random r(seed);
  Draws d;
  d.left = static_cast<double>(r.whole(1024.0 / 3, 1024 - 1024.0 / 3));
  d.vy = -r.inRange(upLow, upHigh);
  d.vx = r.inRange(-100, 100);
  d.spin = r.inRange(10, 50);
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
    Draws d = replay(seed);
    w.engine.random().seed(seed);
    int soundsBefore = w.launches();
    auto can = toss::launchStep(*scene, params);
    // Exactly five draws: the generator is where the replay left it.
    EXPECT_DOUBLE_EQ(w.engine.random().real(), d.next);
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
    EXPECT_TRUE(w.playedOnce());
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

// One launch as the game made it: when, the object's top-left corner, its velocity
// and spin, all before the physics world has stepped it.
struct Launch {
  double at, left, top, side, up, spin;
};

// Records every launch of a toss mode as the game made it. Per-frame listeners run
// after the timers and before the physics step, so a launch is seen unstepped.
class LaunchLog {
 public:
  LaunchLog(TossWorld& w, std::string image) : w_(w), image_(std::move(image)) {
    frames_ = w.engine.onFrame([this](const eng::FrameEvent&) { look(); });
  }
  // Also right after a build, for a launch made while building.
  void look() {
    if (w_.launches() == seen_) return;
    ASSERT_EQ(w_.launches(), seen_ + 1) << "one launch per frame";
    seen_ = w_.launches();
    // The newest launch lies above every earlier one in the shown scene's group.
    const auto& scene = dynamic_cast<const eng::Group&>(*w_.engine.scenes().view()->children().back());
    const eng::DisplayObject* newest = nullptr;
    for (auto& c : scene.children())
      if (auto* img = dynamic_cast<const eng::Image*>(c.get()); img && img->file == image_) newest = img;
    ASSERT_TRUE(newest);
    eng::Bounds b = newest->contentBounds();
    auto body = w_.engine.physics().bodyOf(newest);
    ASSERT_TRUE(body.valid());
    eng::Vec2 v = body.linearVelocity();
    launches.push_back({w_.engine.now(), b.xMin, b.yMin, v.x, -v.y, body.angularVelocity()});
  }
  std::vector<Launch> launches;

 private:
  TossWorld& w_;
  std::string image_;
  int seen_ = 0;
  eng::ListenerHandle frames_;
};

TEST(TossLaunches, EachModeThrowsWithinItsBoundsAtItsPeriodUpToItsCount) {
  struct Range {
    double low, high;
  };
  struct Mode {
    const char* scene;
    const char* image;
    Range left, up, side, spin;  // spin: its size; the sign is drawn apart
    double periodMs;
    int count;    // 0: without end
    int atBuild;  // launches made while the scene is built
  };
  const Mode modes[] = {
      {"level1-can-toss", "soda_can.png", {341, 682}, {300, 500}, {-100, 100}, {10, 50}, 2000, 0, 0},
      {"level1-toss25", "soda_can.png", {341, 682}, {300, 500}, {-100, 100}, {10, 50}, 2000, 25, 0},
      {"level1-toss50", "soda_can.png", {341, 682}, {300, 500}, {-100, 100}, {10, 50}, 2000, 50, 0},
      {"level1-toss75", "soda_can.png", {341, 682}, {300, 500}, {-100, 100}, {10, 50}, 2000, 75, 0},
      {"level1-toss100", "soda_can.png", {341, 682}, {300, 500}, {-100, 100}, {10, 50}, 2000, 100, 0},
      {"level1-bomb-toss", "bomb.png", {341, 682}, {320, 520}, {-100, 100}, {10, 50}, 2000, 0, 0},
      {"level1-balloon-toss", "balloon.png", {341, 682}, {320, 520}, {-100, 100}, {10, 50}, 2000, 0, 0},
      {"level1-barrel", "soda_can.png", {512, 512}, {450, 450}, {0, 0}, {0, 0}, 5300, 0, 1},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.scene);
    TossWorld w;
    w.engine.random().seed(2024);
    LaunchLog log(w, m.image);
    // Enough launches that the draws come close to both ends of every range; a
    // counted toss is entered again once it has thrown its count.
    const size_t samples = m.up.low == m.up.high ? 4 : 120;
    while (log.launches.size() < samples) {
      size_t before = log.launches.size();
      w.enter(m.scene);
      double t0 = w.engine.now();
      log.look();
      int later = m.count ? m.count - m.atBuild : static_cast<int>(samples - before) - m.atBuild;
      w.advance(m.periodMs * (later + 2));
      size_t made = log.launches.size() - before;
      if (m.count) {
        ASSERT_EQ(made, static_cast<size_t>(m.count)) << "no launch after the count";
      } else {
        ASSERT_GE(made, static_cast<size_t>(later + 2 + m.atBuild));
      }
      for (size_t k = 0; k < made; ++k) {
        int n = static_cast<int>(k) - m.atBuild + 1;  // 0 for a launch while building
        double due = t0 + m.periodMs * n;
        double at = log.launches[before + k].at;
        EXPECT_GE(at, due - 1e-6) << "launch " << k;
        EXPECT_LT(at, due + eng::Engine::kFrameMs) << "launch " << k;
      }
    }

    int negativeSpin = 0;
    for (auto& l : log.launches) {
      EXPECT_EQ(l.left, std::floor(l.left));
      EXPECT_EQ(l.top, 600);
      negativeSpin += l.spin < 0;
    }
    // Within the bounds (the physics keeps single precision), and near both ends.
    struct Check {
      const char* what;
      Range bounds;
      double Launch::*field;
      bool size;  // checked by its size alone
    };
    for (Check c :
         {Check{"left", m.left, &Launch::left, false}, Check{"upward speed", m.up, &Launch::up, false},
          Check{"sideways speed", m.side, &Launch::side, false},
          Check{"spin", m.spin, &Launch::spin, true}}) {
      SCOPED_TRACE(c.what);
      double lo = 1e9, hi = -1e9;
      for (auto& l : log.launches) {
        double v = c.size ? std::abs(l.*c.field) : l.*c.field;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      double margin = 0.05 * (c.bounds.high - c.bounds.low) + 1e-3;
      EXPECT_GE(lo, c.bounds.low - 1e-3);
      EXPECT_LE(hi, c.bounds.high + 1e-3);
      EXPECT_LE(lo, c.bounds.low + margin);
      EXPECT_GE(hi, c.bounds.high - margin);
    }
    if (m.spin.high > 0) {
      EXPECT_GT(negativeSpin, 0);
      EXPECT_LT(negativeSpin, static_cast<int>(log.launches.size())) << "both spin directions occur";
    }
  }
}

TEST(TossLaunches, EachModesFirstLaunchIsTheFiveDrawsWithItsOwnBounds) {
  struct Mode {
    const char* scene;
    const char* image;
    double upLow, upHigh;
  };
  const Mode modes[] = {{"level1-can-toss", "soda_can.png", 300, 500},
                        {"level1-toss50", "soda_can.png", 300, 500},
                        {"level1-bomb-toss", "bomb.png", 320, 520},
                        {"level1-balloon-toss", "balloon.png", 320, 520}};
  for (const auto& m : modes)
    for (uint64_t seed : {3u, 17u, 29u}) {
      SCOPED_TRACE(std::string(m.scene) + " seed " + std::to_string(seed));
      TossWorld w;
      LaunchLog log(w, m.image);
      w.engine.random().seed(seed);
      w.enter(m.scene);
      w.advance(2000);
      ASSERT_EQ(log.launches.size(), 1u);
      const Launch& l = log.launches[0];
      Draws d = replay(seed, m.upLow, m.upHigh);
      EXPECT_DOUBLE_EQ(l.left, d.left);
      EXPECT_NEAR(l.up, -d.vy, 1e-3);
      EXPECT_NEAR(l.side, d.vx, 1e-3);
      EXPECT_NEAR(l.spin, d.spin, 1e-3);
    }
}

// A launcher of a test's own in Setup 1, which throws nothing by itself.
TEST(TossLauncherLife, ThrowsItsRepeatCountAndCleanBeforeOrAfterIsHarmless) {
  TossWorld w;
  auto& scene = w.enter("level1");
  auto params = toss::canTossParams();
  params.repeatCount = 3;
  toss::TossLauncher launcher(params);
  launcher.clean();  // never built: nothing to cancel
  launcher.build(scene);
  w.advance(1990);
  EXPECT_EQ(w.launches(), 0);
  w.advance(5 * 2000);
  EXPECT_EQ(w.launches(), 3);
  EXPECT_FALSE(launcher.timer().pending());
  launcher.clean();
  launcher.clean();
  EXPECT_EQ(w.launches(), 3);
}

TEST(TossLauncherLife, CleanStopsAnEndlessLauncher) {
  TossWorld w;
  auto& scene = w.enter("level1");
  toss::TossLauncher launcher(toss::canTossParams());
  launcher.build(scene);
  w.advance(10 * 2000 + 10);
  EXPECT_EQ(w.launches(), 10);
  EXPECT_TRUE(launcher.timer().pending());
  launcher.clean();
  w.advance(3 * 2000);
  EXPECT_EQ(w.launches(), 10);
}

}  // namespace
