// Scene changes: build at once, fade over 400 ms, tear down at 450 ms.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

struct Journal {
  std::vector<std::string> events;
};

class TestScene : public eng::Scene {
 public:
  TestScene(std::string name, Journal& j, eng::Engine& e) : name_(std::move(name)), j_(j), e_(e) {}
  eng::GroupPtr create() override {
    j_.events.push_back("new " + name_ + " @" + std::to_string(static_cast<int>(e_.now())));
    group_ = eng::newGroup(nullptr);
    group_->name = name_;
    return group_;
  }
  void clean() override {
    j_.events.push_back("clean " + name_ + " @" + std::to_string(static_cast<int>(e_.now())));
  }

 private:
  std::string name_;
  Journal& j_;
  eng::Engine& e_;
  eng::GroupPtr group_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto n : {"a", "b", "c"})
      e.scenes().add(n, [this, n] { return std::make_unique<TestScene>(n, j, e); });
    e.stage().insert(e.scenes().view());
  }
  Journal j;  // outlives the engine: its scenes write into it until the end
  eng::Engine e{eng::EngineOptions{}};
};

TEST_F(SceneManagerTest, CrossfadeBuildsAtOnceAndCleansAt450) {
  ASSERT_TRUE(e.scenes().go("a", eng::Transition::None));
  e.advance(1000);
  ASSERT_TRUE(e.scenes().go("b"));
  EXPECT_EQ(j.events.back(), "new b @1000");
  EXPECT_EQ(*e.scenes().requested(), "b");
  auto& view = *e.scenes().view();
  ASSERT_EQ(view.numChildren(), 2u);
  EXPECT_EQ(view.child(1)->name, "b");  // above the outgoing one
  EXPECT_DOUBLE_EQ(view.child(1)->alpha, 0);
  e.advance(200);
  EXPECT_NEAR(view.child(1)->alpha, 0.5, 1e-6);
  e.advance(200);
  EXPECT_DOUBLE_EQ(view.child(1)->alpha, 1);
  EXPECT_EQ(j.events.back(), "new b @1000");  // not yet cleaned at 400
  e.advance(50);
  EXPECT_EQ(j.events.back(), "clean a @1450");
  ASSERT_EQ(view.numChildren(), 1u);
  EXPECT_EQ(view.child(0)->name, "b");
}

TEST_F(SceneManagerTest, AChangeDuringAChangeIsIgnored) {
  e.scenes().go("a", eng::Transition::None);
  e.scenes().go("b");
  e.advance(100);
  EXPECT_FALSE(e.scenes().go("c"));
  EXPECT_EQ(*e.scenes().requested(), "b");
  e.advance(400);
  EXPECT_TRUE(e.scenes().go("c"));
}

TEST_F(SceneManagerTest, UnknownNameLogsOneLineAndChangesNothing) {
  e.scenes().go("a", eng::Transition::None);
  size_t before = eng::console().lines().size();
  EXPECT_FALSE(e.scenes().go("nowhere"));
  EXPECT_EQ(eng::console().lines().size(), before + 1);
  EXPECT_NE(eng::console().lines().back().find("nowhere"), std::string::npos);
  EXPECT_EQ(*e.scenes().requested(), "a");
  EXPECT_FALSE(e.scenes().changing());
}

TEST_F(SceneManagerTest, ATimerStartedBySceneWaitsForTheTearDownBeforeIt) {
  // The loading-scene case: a 500 ms timer in the incoming scene never runs before
  // the outgoing scene's clean at 450 ms, however long the frame stalls.
  e.scenes().go("a", eng::Transition::None);
  e.scenes().go("b");
  auto t = e.timers().after(500, [this] { j.events.push_back("timer"); });
  e.timers().runDue(e.now() + 5000);  // one huge stall
  ASSERT_GE(j.events.size(), 2u);
  EXPECT_EQ(j.events[j.events.size() - 2].rfind("clean a", 0), 0u);
  EXPECT_EQ(j.events.back(), "timer");
}

TEST_F(SceneManagerTest, EveryEntryBuildsAFreshScene) {
  e.scenes().go("a", eng::Transition::None);
  e.scenes().go("b");
  e.advance(500);
  e.scenes().go("a");
  e.advance(500);
  auto count = std::count_if(j.events.begin(), j.events.end(),
                             [](const std::string& s) { return s.rfind("new a", 0) == 0; });
  EXPECT_EQ(count, 2);
}

// A scene whose tear-down reaches the engine's services, as a play scene's does.
class PhysicsScene : public eng::Scene {
 public:
  PhysicsScene(Journal& j, eng::Engine& e) : j_(j), e_(e) {}
  eng::GroupPtr create() override {
    group_ = eng::newGroup(nullptr);
    e_.physics().start();
    e_.physics().addBody(eng::newRect(group_.get(), 0, 0, 10, 10), eng::BodyType::Static, eng::FixtureSpec{});
    timer_ = e_.timers().every(1000, 0, [](int) {});
    return group_;
  }
  void clean() override {
    j_.events.push_back("clean with " + std::to_string(e_.physics().bodyCount()) + " body");
    e_.physics().stop();
    timer_.cancel();
  }

 private:
  Journal& j_;
  eng::Engine& e_;
  eng::GroupPtr group_;
  eng::TimerHandle timer_;
};

TEST(SceneManagerShutdown, EngineGoneMidChangeCleansTheOutgoingSceneFirst) {
  // Destroyed at each point of a change (450 ms: the change has cleaned it itself),
  // the outgoing scene's clean runs once, against services still in place.
  for (double destroyAfterMs : {0.0, 100.0, 449.0, 450.0}) {
    SCOPED_TRACE(destroyAfterMs);
    Journal j;
    auto e = std::make_unique<eng::Engine>(eng::EngineOptions{});
    e->stage().insert(e->scenes().view());
    e->scenes().add("play", [&] { return std::make_unique<PhysicsScene>(j, *e); });
    e->scenes().add("next", [&] { return std::make_unique<TestScene>("next", j, *e); });
    e->scenes().go("play", eng::Transition::None);
    e->advance(1000);
    ASSERT_TRUE(e->scenes().go("next"));
    e->advance(destroyAfterMs);
    e.reset();
    EXPECT_EQ(j.events, (std::vector<std::string>{"new next @1000", "clean with 1 body"}));
  }
}

}  // namespace
