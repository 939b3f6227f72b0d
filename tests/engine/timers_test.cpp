// Timers, tweens and the frame order on the virtual clock.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// Checks timers on a bare queue that is handed the time, then tweens, frame listeners and scene
// changes on a whole engine whose clock moves by runFrame and advance. Handles returned by the
// queue own their timers, so the tests keep them in locals for as long as a firing is expected.
// The last two tests repeat the timing checks from many start frames, because rounding of the
// frame clock could otherwise shift a firing by one frame.
TEST(Timers, FireInDueOrderOnFrameBoundaries) {
  eng::TimerQueue q;
  std::vector<std::string> order;
  auto late = q.after(450, [&] { order.push_back("450"); });
  auto early = q.after(100, [&] { order.push_back("100"); });
  auto same = q.after(100, [&] { order.push_back("100b"); });
  q.runDue(99);
  EXPECT_TRUE(order.empty());
  // The two timers due at 100 keep the order in which they were added.
  q.runDue(1000);  // one long stall: still due order
  EXPECT_EQ(order, (std::vector<std::string>{"100", "100b", "450"}));
  EXPECT_EQ(q.pendingCount(), 0u);
}

TEST(Timers, CountedTimerFiresItsCountThenStops) {
  eng::TimerQueue q;
  std::vector<int> counts;
  auto t = q.every(360, 3, [&](int n) { counts.push_back(n); });
  // The steps of 10 land on the due times 360, 720 and 1080 exactly. Running on to 3000 leaves
  // room for a fourth firing, which must not come.
  for (double now = 0; now <= 3000; now += 10) q.runDue(now);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(t.pending());
  t.cancel();  // all firings made: does nothing
}

TEST(Timers, CancelFromOwnCallbackAndFromAnother) {
  eng::TimerQueue q;
  int a = 0, b = 0;
  eng::TimerHandle tb;
  // A count of 0 means no limit. The callback captures ta by reference, since the handle is
  // assigned only after every() returns.
  eng::TimerHandle ta = q.every(10, 0, [&](int) {
    ++a;
    ta.cancel();
    tb.cancel();  // b is due in the same batch and must not fire
  });
  tb = q.after(10, [&] { ++b; });
  q.runDue(10);
  // A later run shows that neither cancelled timer comes back.
  q.runDue(100);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Timers, DroppingTheHandleCancelsAndDetachLetsItRun) {
  eng::TimerQueue q;
  int fired = 0;
  {
    // The handle dies at the closing brace, before the queue runs, so this timer never adds to the
    // count.
    auto h = q.after(5, [&] { ++fired; });
  }
  q.after(5, [&] { ++fired; }).detach();
  q.runDue(10);
  EXPECT_EQ(fired, 1);
}

TEST(Timers, EndlessTimerFiresOncePerBatchAfterAStall) {
  eng::TimerQueue q;
  int fired = 0;
  auto h = q.every(100, 0, [&](int) { ++fired; });
  // Ten periods have passed, yet the stall yields a single firing. The next one comes a full
  // period later, at 1100.
  q.runDue(1000);
  EXPECT_EQ(fired, 1);
  q.runDue(1100);
  EXPECT_EQ(fired, 2);
}

TEST(Tweens, MoveLinearlyAndCompleteOnce) {
  eng::Engine e{eng::EngineOptions{}};
  auto r = eng::newRect(&e.stage(), 0, 0, 10, 10);
  // A known start makes the halfway value checkable: 100 of 200 ms moves x from 0 to 50.
  r->x = 0;
  int done = 0;
  eng::TweenSpec s;
  s.timeMs = 200;
  s.x = 100.0;
  s.alpha = 0.0;
  s.onComplete = [&] { ++done; };
  auto h = e.tweens().to(r, s);
  e.advance(100);
  EXPECT_NEAR(r->x, 50, 1e-6);
  EXPECT_NEAR(r->alpha, 0.5, 1e-6);
  // This goes 100 ms past the end, so x must land exactly on the target and the completion must
  // not repeat.
  e.advance(200);
  EXPECT_DOUBLE_EQ(r->x, 100);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.running());
}

TEST(Tweens, CancelStopsWhereItStands) {
  eng::Engine e{eng::EngineOptions{}};
  auto r = eng::newRect(&e.stage(), 0, 0, 10, 10);
  r->y = 0;
  eng::TweenSpec s;
  s.timeMs = 100;
  s.y = 100.0;
  auto h = e.tweens().to(r, s);
  e.advance(50);
  h.cancel();
  double at = r->y;
  e.advance(100);
  EXPECT_DOUBLE_EQ(r->y, at);
  // Guards against a tween that never moved, which would pass the equality check above.
  EXPECT_GT(at, 0);
}

TEST(FrameLoop, AdvanceRunsExactlyTheFramesThatFit) {
  eng::Engine e{eng::EngineOptions{}};
  int frames = 0;
  auto l = e.onFrame([&](const eng::FrameEvent&) { ++frames; });
  // 450 ms at 60 frames a second is 450 * 60 / 1000 = 27 frames.
  e.advance(450);
  EXPECT_EQ(frames, 27);
  EXPECT_DOUBLE_EQ(e.now(), 450);
  e.advance(10);  // less than a frame
  EXPECT_EQ(frames, 27);
  // The 10 ms left over are carried, and 10 + 7 = 17 ms covers one frame of 16.7 ms.
  e.advance(7);
  EXPECT_EQ(frames, 28);
}

TEST(FrameLoop, TimersRunBeforeTweensBeforeFrameListeners) {
  eng::Engine e{eng::EngineOptions{}};
  std::vector<std::string> order;
  auto r = eng::newRect(&e.stage(), 0, 0, 1, 1);
  // The timer and the tween both take 1 ms, so a single frame makes both due and only the engine's
  // order decides the result.
  auto t = e.timers().after(1, [&] { order.push_back("timer"); });
  eng::TweenSpec s;
  s.timeMs = 1;
  s.x = 5.0;
  s.onComplete = [&] { order.push_back("tween"); };
  auto tw = e.tweens().to(r, s);
  auto l = e.onFrame([&](const eng::FrameEvent&) {
    if (order.size() < 3) order.push_back("frame");
  });
  e.runFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "tween", "frame"}));
}

// Start frames where the frame clock's rounding puts a frame's time a hair below
// a due time that it meets exactly (8, 11, 19, 59, 106 among them), and some
// where it does not.
const long kStartFrames[] = {1, 4, 7, 8, 11, 16, 19, 30, 59, 106, 121};

// Records the frame in which the scene manager cleans it.
class FrameScene : public eng::Scene {
 public:
  // Both scenes of a test write to the same variable, which the caller owns.
  FrameScene(eng::Engine& e, long& cleanedAt) : e_(e), cleanedAt_(cleanedAt) {}
  eng::GroupPtr create() override { return eng::newGroup(nullptr); }
  void clean() override { cleanedAt_ = e_.frameCount(); }

 private:
  eng::Engine& e_;
  long& cleanedAt_;
};

TEST(FrameLoop, ATimerFiresInTheFirstFrameThatReachesItsDueTime) {
  struct Delay {
    double ms;
    long frames;  // at 60 frames a second
  };
  // Each count is ms * 60 / 1000, for example 300 ms gives 18 frames.
  const Delay delays[] = {{100, 6}, {300, 18}, {450, 27}, {1000, 60}};
  for (long start : kStartFrames) {
    SCOPED_TRACE("start frame " + std::to_string(start));
    eng::Engine e{eng::EngineOptions{}};
    while (e.frameCount() < start) e.runFrame();
    // -1 stands for a timer that never fired.
    std::vector<long> firedAt(std::size(delays), -1);
    std::vector<eng::TimerHandle> timers;
    // The index is captured by value because the callbacks run after the loop has ended, while the
    // handles are stored so that the timers stay alive.
    for (size_t i = 0; i < std::size(delays); ++i)
      timers.push_back(e.timers().after(delays[i].ms, [&, i] { firedAt[i] = e.frameCount(); }));
    // 1100 ms is 66 frames, enough for the longest delay of 60.
    e.advance(1100);
    for (size_t i = 0; i < std::size(delays); ++i)
      EXPECT_EQ(firedAt[i], start + delays[i].frames) << delays[i].ms << " ms";
  }
}

TEST(FrameLoop, ATweenLandsOnItsTargetInItsDueFrame) {
  // The menu's 200 ms slide, the 100 ms close and the 400 ms crossfade, started
  // late in a run, where the frame clock's rounding is a hair off more often.
  struct Length {
    double ms;
    long frames;  // at 60 frames a second
  };
  const Length lengths[] = {{100, 6}, {200, 12}, {400, 24}};
  for (long start = 1950; start <= 1972; ++start) {
    SCOPED_TRACE("start frame " + std::to_string(start));
    eng::Engine e{eng::EngineOptions{}};
    while (e.frameCount() < start) e.runFrame();
    std::vector<long> doneAt(std::size(lengths), -1);
    std::vector<eng::DisplayPtr> rects;
    std::vector<eng::TweenHandle> tweens;
    for (size_t i = 0; i < std::size(lengths); ++i) {
      rects.push_back(eng::newRect(&e.stage(), 0, 0, 10, 10));
      rects.back()->x = 17.1;
      rects.back()->alpha = 0;
      eng::TweenSpec s;
      s.timeMs = lengths[i].ms;
      s.x = 250.3;
      s.alpha = 1.0;
      s.onComplete = [&, i] { doneAt[i] = e.frameCount(); };
      tweens.push_back(e.tweens().to(rects.back(), s));
    }
    for (long f = 0; f < 24; ++f) {
      e.runFrame();
      for (size_t i = 0; i < std::size(lengths); ++i)
        if (e.frameCount() == start + lengths[i].frames) {
          EXPECT_EQ(rects[i]->x, 250.3) << lengths[i].ms << " ms";
          EXPECT_EQ(rects[i]->alpha, 1.0) << lengths[i].ms << " ms";
        }
    }
    for (size_t i = 0; i < std::size(lengths); ++i)
      EXPECT_EQ(doneAt[i], start + lengths[i].frames) << lengths[i].ms << " ms";
  }
}

TEST(FrameLoop, ASceneChangeCleansTheOutgoingScene27FramesLater) {
  for (long start : kStartFrames) {
    SCOPED_TRACE("start frame " + std::to_string(start));
    eng::Engine e{eng::EngineOptions{}};
    long cleanedAt = -1;
    e.scenes().add("a", [&] { return std::make_unique<FrameScene>(e, cleanedAt); });
    e.scenes().add("b", [&] { return std::make_unique<FrameScene>(e, cleanedAt); });
    e.scenes().go("a", eng::Transition::None);
    while (e.frameCount() < start) e.runFrame();
    // Without an explicit transition the change takes time: the old scene is cleaned 27 frames, or
    // 450 ms, after this call.
    e.scenes().go("b");
    e.advance(1000);
    EXPECT_EQ(cleanedAt, start + 27);
  }
}

}  // namespace
