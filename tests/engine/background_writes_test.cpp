// Saves in the background: write() returns before the disk does, yet the save is
// already every reader's; the newest save wins; nothing is lost when the owner
// goes, a step fails or throws, or no thread can be had; failures are logged once,
// from the owner's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/background.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "support/temp_dir.h"

namespace {

using testing_app::TempDir;

const nlohmann::json kDefaults = {{"adCount", 4}, {"showAdNum", 6}};

// A writer step that holds every step until the test opens the gate, as a disk
// whose flush stalls. It notes the file of each step it was handed. A file named
// in failing fails each step until cleared; one named in throwing throws once.
class Gate {
 public:
  eng::Documents::StepWrap wrap() {
    return [this](const std::string& name, const eng::Documents::Step& sync) -> std::string {
      std::unique_lock lock(m_);
      handed_.push_back(name);
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      if (throwing_ == name) {
        throwing_.clear();
        throw std::runtime_error("the disk caught fire");
      }
      bool fail = failing_ == name;
      lock.unlock();
      return fail ? "documents: cannot write " + name : sync(name);
    };
  }
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until the writer has been handed n steps.
  void waitHanded(size_t n) {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return handed_.size() >= n; });
  }
  std::vector<std::string> handed() {
    std::lock_guard lock(m_);
    return handed_;
  }
  void fail(std::string name) {
    std::lock_guard lock(m_);
    failing_ = std::move(name);
  }
  void throwOnce(std::string name) {
    std::lock_guard lock(m_);
    throwing_ = std::move(name);
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  bool open_ = false;
  std::vector<std::string> handed_;
  std::string failing_, throwing_;
};

// A documents folder saving in the background through a gate. The gate opens
// before the folder goes, so a test that stops early does not hang.
struct HeldDocs {
  TempDir dir;
  eng::BackgroundWork work;
  Gate gate;
  std::unique_ptr<eng::Documents> docs;
  HeldDocs() {
    docs = std::make_unique<eng::Documents>(dir.str(), "fennowick", "Plinkaroo");
    docs->writeInBackground(work, gate.wrap());
  }
  ~HeldDocs() {
    gate.open();
    docs.reset();
  }
};

nlohmann::json onDisk(const TempDir& dir, const std::string& name) {
  return nlohmann::json::parse(dir.read(name), nullptr, false);
}

TEST(BackgroundWrites, ASaveIsEveryonesBeforeItsFlushAndSurvivesTheWriterStopping) {
  HeldDocs h;
  eng::KeyValueStore store(*h.docs, "store.json", kDefaults);  // the defaults' save
  h.gate.waitHanded(1);
  store.set("adCount", 5);  // returns with the writer held before its flush
  ASSERT_TRUE(h.docs->write("appRate.txt", "3"));
  EXPECT_FALSE(h.dir.exists("store.json"));
  EXPECT_EQ(h.docs->check("store.json").state, eng::FileState::Readable);
  EXPECT_EQ(h.docs->read("appRate.txt").value(), "3");

  // A game that starts on the folder now, as after this one was killed before its
  // writer ran, reads both saves; its own end leaves the held game's files alone.
  {
    eng::Documents next(h.dir.str(), "fennowick", "Plinkaroo");
    EXPECT_EQ(next.read("appRate.txt").value(), "3");
    eng::KeyValueStore reopened(next, "store.json", kDefaults);
    EXPECT_EQ(reopened.contents(), (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
    EXPECT_EQ(reopened.writes(), 0);
  }
  EXPECT_EQ(h.docs->read("appRate.txt").value(), "3");

  h.gate.open();
  h.docs->finishWrites();
  EXPECT_EQ(onDisk(h.dir, "store.json"), (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
  EXPECT_EQ(h.dir.read("appRate.txt"), "3");
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"appRate.txt", "store.json"}));
}

TEST(BackgroundWrites, NewestSaveOfEachFileWinsAndNoOlderOneStaysBehind) {
  HeldDocs h;
  h.docs->write("a", "1");
  h.gate.waitHanded(1);  // a's step is in flight
  for (const char* c : {"2", "3", "4"}) h.docs->write("b", c);
  h.docs->write("a", "2");
  h.docs->write("b", "5");
  EXPECT_EQ(h.docs->read("a").value(), "2");
  EXPECT_EQ(h.docs->read("b").value(), "5");
  h.gate.open();
  h.docs->finishWrites();
  EXPECT_EQ(h.dir.read("a"), "2");
  EXPECT_EQ(h.dir.read("b"), "5");
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"a", "b"}));
}

TEST(BackgroundWrites, DestroyingTheOwnerPutsEverySaveInPlace) {
  TempDir dir;
  eng::BackgroundWork work;
  Gate gate;
  std::thread opener;
  {
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    docs.writeInBackground(work, gate.wrap());
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    gate.waitHanded(1);
    store.set("adCount", 7);
    docs.write("appRate.txt", "-1");
    // Opened from another thread, as a rule while the owner already waits.
    opener = std::thread([&gate] { gate.open(); });
  }
  opener.join();
  EXPECT_EQ(onDisk(dir, "store.json"), (nlohmann::json{{"adCount", 7}, {"showAdNum", 6}}));
  EXPECT_EQ(dir.read("appRate.txt"), "-1");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"appRate.txt", "store.json"}));
}

TEST(BackgroundWrites, FailedStepKeepsTheSaveAndTriesAgainAtTheNextSaveAndAtTheEnd) {
  HeldDocs h;
  h.gate.fail("store.json");
  h.gate.open();
  size_t mark = eng::console().lines().size();
  ASSERT_TRUE(h.docs->write("store.json", R"({"adCount":1})"));  // the failure comes later
  h.gate.waitHanded(1);
  h.docs->finishWrites();  // the writer's failure, and the try at the end
  auto& lines = eng::console().lines();
  ASSERT_EQ(lines.size(), mark + 1);
  EXPECT_NE(lines.back().find("cannot write store.json"), std::string::npos) << lines.back();
  EXPECT_EQ(h.gate.handed().size(), 2u);
  // The game's value is still the save, never the older file on the disk.
  EXPECT_EQ(h.docs->read("store.json").value(), R"({"adCount":1})");
  EXPECT_FALSE(h.dir.exists("store.json"));

  h.docs->write("appRate.txt", "1");  // tries store.json again: fails, not logged again
  h.docs->finishWrites();
  EXPECT_EQ(eng::console().lines().size(), mark + 1);
  EXPECT_EQ(h.dir.read("appRate.txt"), "1");

  h.gate.fail({});
  size_t handed = h.gate.handed().size();
  h.docs->write("appRate.txt", "2");  // the next save takes store.json along
  h.docs->finishWrites();
  EXPECT_GT(h.gate.handed().size(), handed);
  EXPECT_EQ(h.dir.read("store.json"), R"({"adCount":1})");
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"appRate.txt", "store.json"}));
  EXPECT_EQ(eng::console().lines().size(), mark + 1);

  // Saved since, so a new failure is a new line.
  h.gate.fail("store.json");
  h.docs->write("store.json", R"({"adCount":2})");
  h.docs->finishWrites();
  EXPECT_EQ(eng::console().lines().size(), mark + 2);
}

TEST(BackgroundWrites, StepThatThrowsIsOneLineAndLosesNothing) {
  HeldDocs h;
  h.gate.throwOnce("store.json");
  h.gate.open();
  size_t mark = eng::console().lines().size();
  ASSERT_TRUE(h.docs->write("store.json", "{}"));
  h.gate.waitHanded(1);
  h.docs->finishWrites();  // no hang: the thread ended, and the try at the end worked
  auto& lines = eng::console().lines();
  ASSERT_EQ(lines.size(), mark + 1);
  EXPECT_NE(lines.back().find("the disk caught fire"), std::string::npos) << lines.back();
  EXPECT_EQ(h.dir.read("store.json"), "{}");
  // The writer still works.
  h.docs->write("store.json", R"({"a":1})");
  h.docs->finishWrites();
  EXPECT_EQ(h.dir.read("store.json"), R"({"a":1})");
  EXPECT_EQ(eng::console().lines().size(), mark + 1);
}

TEST(BackgroundWrites, WithNoThreadToBeHadSavesAreDoneHereAndLoggedOnce) {
  TempDir dir;
  eng::BackgroundWork work;
  std::atomic<bool> refuse{true};
  std::atomic<int> made{0};
  auto maker = [&](std::function<void()> body) {
    if (refuse) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++made;
    return std::thread(std::move(body));
  };
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  docs.writeInBackground(work, {}, maker);
  size_t mark = eng::console().lines().size();
  ASSERT_TRUE(docs.write("appRate.txt", "1"));
  EXPECT_EQ(dir.read("appRate.txt"), "1");  // done before write() returned
  ASSERT_TRUE(docs.write("appRate.txt", "2"));
  EXPECT_EQ(dir.read("appRate.txt"), "2");
  docs.finishWrites();  // nothing is marked as running: no hang
  auto& lines = eng::console().lines();
  ASSERT_EQ(lines.size(), mark + 1);
  EXPECT_NE(lines.back().find("no thread"), std::string::npos) << lines.back();

  refuse = false;
  ASSERT_TRUE(docs.write("appRate.txt", "3"));
  docs.finishWrites();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(dir.read("appRate.txt"), "3");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"appRate.txt"}));
}

TEST(BackgroundWrites, QuietScopeEndsTheThreadAndSavesMeanwhileAreDoneHere) {
  TempDir dir;
  eng::BackgroundWork work;
  std::atomic<int> made{0};
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  docs.writeInBackground(work, {}, [&](std::function<void()> body) {
    ++made;
    return std::thread(std::move(body));
  });
  docs.write("a", "1");
  EXPECT_EQ(made, 1);
  {
    auto quiet = work.quiet();
    EXPECT_EQ(dir.read("a"), "1");  // the thread's work was done before it ended
    docs.write("a", "2");
    EXPECT_EQ(dir.read("a"), "2");
    EXPECT_EQ(made, 1);
  }
  docs.write("a", "3");
  docs.finishWrites();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(dir.read("a"), "3");
}

}  // namespace
