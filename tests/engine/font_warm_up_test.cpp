// The font warm-up: a thread of the engine's background work that the quiet scope
// ends, and that never ends the game when it fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "engine/background.h"
#include "engine/fonts.h"
#include "engine/log.h"
#include "support/threads.h"

namespace {

// A one-way signal between two threads.
class Gate {
 public:
  void open() {
    open_ = true;
    open_.notify_all();
  }
  void wait() const { open_.wait(false); }

 private:
  std::atomic<bool> open_{false};
};

TEST(FontWarmUp, AQuietScopeEndsItsThreadAndOneStartedDuringTheScopeWorksHere) {
  eng::BackgroundWork background;
  std::atomic<pid_t> worker{0};
  Gate running;
  std::atomic<bool> sawTheScope{false}, testOver{false};
  // Still reading when the scope begins; it ends when it sees the scope (or, when
  // the scope did not wait for it, once the test is over).
  eng::FontWarmUp warmUp(background, [&] {
    worker = testing_app::threadId();
    running.open();
    while (background.threadsAllowed() && !testOver) std::this_thread::yield();
    sawTheScope = !background.threadsAllowed();
  });
  running.wait();
  EXPECT_NE(worker.load(), testing_app::threadId()) << "the warm-up did not run on a thread of its own";
  EXPECT_TRUE(testing_app::threadListed(worker));
  {
    auto quiet = background.quiet();
    EXPECT_TRUE(sawTheScope) << "the scope did not wait for the warm-up";
    EXPECT_TRUE(testing_app::threadGone(worker)) << "the warm-up's thread outlived the join";

    std::thread::id ranOn;
    bool threadAsked = false;
    eng::FontWarmUp during(
        background, [&] { ranOn = std::this_thread::get_id(); },
        [&](std::function<void()> fn) {
          threadAsked = true;
          return std::thread(std::move(fn));
        });
    EXPECT_FALSE(threadAsked);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }
  testOver = true;
}

// Whatever fails, the warm-up is over once finish() returns, with one log line
// said on the owner's thread, and the work was tried once.
struct Failure {
  const char* name;
  std::function<void()> work;
  eng::FontWarmUp::ThreadMaker makeThread;
  const char* logged;    // part of the one line
  bool onCallingThread;  // the work ran where the warm-up was made
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class FontWarmUpFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(FontWarmUpFailure, IsOneLogLineAndTheWarmUpEnds) {
  const Failure& f = GetParam();
  eng::BackgroundWork background;
  const size_t linesBefore = eng::console().lines().size();
  int tries = 0;
  std::thread::id ranOn;
  {
    eng::FontWarmUp warmUp(
        background,
        [&] {
          ++tries;
          ranOn = std::this_thread::get_id();
          f.work();
        },
        f.makeThread);
    warmUp.finish();
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(ranOn == std::this_thread::get_id(), f.onCallingThread);
    ASSERT_EQ(eng::console().lines().size(), linesBefore + 1);
    EXPECT_NE(eng::console().lines().back().find(f.logged), std::string::npos)
        << eng::console().lines().back();
  }
  EXPECT_EQ(eng::console().lines().size(), linesBefore + 1) << "the failure was told again";
}

std::thread noThread(std::function<void()>) { throw std::system_error(EAGAIN, std::generic_category()); }
std::thread noMemory(std::function<void()>) { throw std::bad_alloc(); }

INSTANTIATE_TEST_SUITE_P(
    Ways, FontWarmUpFailure,
    ::testing::Values(
        Failure{"workThrows", [] { throw std::runtime_error("no fonts.conf"); }, {}, "no fonts.conf", false},
        Failure{"workThrowsAnything", [] { throw 7; }, {}, "unknown error", false},
        Failure{"noThread", [] {}, noThread, "no thread", true},
        Failure{"noMemoryForAThread", [] {}, noMemory, "no thread", true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
