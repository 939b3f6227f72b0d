// Writes in the background: saves that return before the disk does, newest content
// winning, nothing lost when the owner goes, failures logged on the owner's thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/storage.h"
#include "support/temp_dir.h"

namespace {

using testing_app::TempDir;

const nlohmann::json kDefaults = {{"adCount", 4}, {"showAdNum", 6}};

// A write step that holds every write until the test opens the gate, as a disk
// whose fsync stalls. It notes each write it was handed, as "name=content".
class Gate {
 public:
  eng::FileWriter::Step step(const eng::Documents& docs) {
    return [this, &docs](const std::string& name, const std::string& content) {
      std::unique_lock lock(m_);
      handed_.push_back(name + "=" + content);
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      lock.unlock();
      return failing_ == name ? "documents: cannot write " + name : docs.writeNow(name, content);
    };
  }
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until the writer has been handed n writes.
  void waitHanded(size_t n) {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return handed_.size() >= n; });
  }
  std::vector<std::string> handed() {
    std::lock_guard lock(m_);
    return handed_;
  }
  std::string failing_;  // this file's writes fail; set before the first write

 private:
  std::mutex m_;
  std::condition_variable changed_;
  bool open_ = false;
  std::vector<std::string> handed_;
};

// A documents folder writing in the background through a gate. The gate opens
// before the folder goes, so a test that stops early does not hang.
struct HeldDocs {
  TempDir dir;
  Gate gate;
  std::unique_ptr<eng::Documents> docs;
  explicit HeldDocs(std::string failing = {}) {
    gate.failing_ = std::move(failing);
    docs = std::make_unique<eng::Documents>(dir.str(), "fennowick", "Plinkaroo");
    docs->writeInBackground(gate.step(*docs));
  }
  ~HeldDocs() {
    gate.open();
    docs.reset();
  }
};

nlohmann::json onDisk(const TempDir& dir, const std::string& name) {
  return nlohmann::json::parse(dir.read(name), nullptr, false);
}

TEST(BackgroundWrites, SaveReturnsWhileTheDiskIsHeldAndReadsSeeTheNewContent) {
  HeldDocs h;
  eng::KeyValueStore store(*h.docs, "store.json", kDefaults);  // the defaults' write
  h.gate.waitHanded(1);
  store.set("adCount", 5);  // returns with the first write still held
  EXPECT_FALSE(h.dir.exists("store.json"));
  // What was saved is what reads find, before it reaches the disk.
  EXPECT_EQ(h.docs->check("store.json").state, eng::FileState::Readable);
  EXPECT_EQ(nlohmann::json::parse(h.docs->read("store.json").value()),
            (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
  ASSERT_TRUE(h.docs->write("appRate.txt", "3"));
  EXPECT_EQ(h.docs->read("appRate.txt").value(), "3");
  EXPECT_TRUE(h.docs->readable("appRate.txt"));

  h.gate.open();
  h.docs->finishWrites();
  EXPECT_EQ(onDisk(h.dir, "store.json"), (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
  EXPECT_EQ(h.dir.read("appRate.txt"), "3");
  EXPECT_FALSE(h.dir.exists("store.json.tmp"));
  EXPECT_FALSE(h.dir.exists("appRate.txt.tmp"));
}

TEST(BackgroundWrites, NewestContentWinsAndFilesGoInTheOrderLastSaved) {
  HeldDocs h;
  h.docs->write("a", "1");
  h.gate.waitHanded(1);  // a=1 is in flight
  for (const char* c : {"2", "3", "4"}) h.docs->write("b", c);
  h.docs->write("a", "2");
  h.docs->write("b", "5");
  h.gate.open();
  h.docs->finishWrites();
  // Content a newer save replaced is never written, and so never after the newer.
  EXPECT_EQ(h.gate.handed(), (std::vector<std::string>{"a=1", "a=2", "b=5"}));
  EXPECT_EQ(h.dir.read("a"), "2");
  EXPECT_EQ(h.dir.read("b"), "5");
}

TEST(BackgroundWrites, StoreSavedWhileAWriteIsInFlightEndsWithTheNewest) {
  HeldDocs h;
  eng::KeyValueStore store(*h.docs, "store.json", kDefaults);
  h.gate.waitHanded(1);
  for (int n = 1; n <= 5; ++n) store.set("adCount", n);
  h.gate.open();
  h.docs->finishWrites();
  EXPECT_EQ(onDisk(h.dir, "store.json"), (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
  auto handed = h.gate.handed();
  ASSERT_EQ(handed.size(), 2u);  // the defaults in flight, then the last save alone
  EXPECT_EQ(handed.back(), R"(store.json={"adCount":5,"showAdNum":6})");
}

TEST(BackgroundWrites, DestroyingTheOwnerWritesWhatWasQueued) {
  TempDir dir;
  Gate gate;
  std::thread opener;
  {
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    docs.writeInBackground(gate.step(docs));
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
}

TEST(BackgroundWrites, FailedWriteIsLoggedOnceFromTheOwnersThread) {
  HeldDocs h("store.json");
  size_t mark = eng::console().lines().size();
  h.docs->write("store.json", "{}");
  h.gate.waitHanded(1);
  h.docs->write("appRate.txt", "1");
  h.gate.open();
  h.gate.waitHanded(2);                            // the failed write is done: the writer has moved on
  EXPECT_EQ(eng::console().lines().size(), mark);  // the writer's thread logs nothing
  h.docs->finishWrites();
  auto& lines = eng::console().lines();
  ASSERT_EQ(lines.size(), mark + 1);
  EXPECT_NE(lines.back().find("cannot write"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("store.json"), std::string::npos) << lines.back();
  h.docs->write("appRate.txt", "2");
  h.docs->finishWrites();
  EXPECT_EQ(eng::console().lines().size(), mark + 1);  // reported once only
  EXPECT_EQ(h.dir.read("appRate.txt"), "2");
  EXPECT_FALSE(h.dir.exists("store.json"));
}

}  // namespace
