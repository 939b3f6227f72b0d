// The quiet scope: every service's threads end, and none starts while it lasts.
#include "engine/background.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(BackgroundWork, AQuietScopeEndsEveryServiceAndHoldsNewThreadsUntilItGoes) {
  eng::BackgroundWork work;
  std::vector<std::string> ended;
  bool allowedWhileEnding = true;
  auto a = work.add([&] {
    ended.push_back("a");
    allowedWhileEnding = work.threadsAllowed();
  });
  auto b = work.add([&] { ended.push_back("b"); });
  EXPECT_TRUE(work.threadsAllowed());
  {
    auto outer = work.quiet();
    EXPECT_EQ(ended, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(allowedWhileEnding) << "a service ending its threads could start new ones";
    EXPECT_FALSE(work.threadsAllowed());
    {
      auto inner = work.quiet();
      EXPECT_FALSE(work.threadsAllowed());
    }
    EXPECT_FALSE(work.threadsAllowed()) << "the outer scope still lasts";
    auto moved = std::move(outer);
    EXPECT_FALSE(work.threadsAllowed());
  }
  EXPECT_TRUE(work.threadsAllowed());
}

TEST(BackgroundWork, AForgottenServiceIsNotEndedAndAThrowingOneLeavesTheScopeUndone) {
  eng::BackgroundWork work;
  int calls = 0;
  {
    auto gone = work.add([&] { ++calls; });
  }
  { auto quiet = work.quiet(); }
  EXPECT_EQ(calls, 0);
  auto thrower = work.add([] { throw std::runtime_error("cannot end"); });
  EXPECT_THROW((void)work.quiet(), std::runtime_error);
  EXPECT_TRUE(work.threadsAllowed()) << "a scope that never began must not stay in force";
}

}  // namespace
