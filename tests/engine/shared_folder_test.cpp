// Saves on the disk: what a crash leaves is adopted or removed, links planted at
// any name are never followed, games sharing one folder never tear a file and the
// last save wins, a killed game loses nothing, a full disk loses nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/background.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/threads.h"

namespace {

namespace fs = std::filesystem;
using testing_app::FileSizeLimit;
using testing_app::TempDir;

// A time of the file itself, as nanoseconds since 1970 (2023-11-14).
constexpr std::uint64_t kFileTime = 1700000000ULL * 1000000000ULL;

void setModified(const TempDir& dir, const std::string& name, std::uint64_t ns) {
  const timespec times[2] = {
      {0, UTIME_OMIT}, {static_cast<time_t>(ns / 1000000000ULL), static_cast<long>(ns % 1000000000ULL)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
}

// A numbered file as a save of `file` leaves it; a torn one holds only half.
std::string plant(const TempDir& dir, const std::string& file, std::uint64_t key, const std::string& content,
                  bool torn = false) {
  std::string name = eng::numberedName(file, {key, 1}, content);
  dir.write(name, torn ? content.substr(0, content.size() / 2) : content);
  return name;
}

std::vector<std::string> numberedFiles(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& name : dir.names())
    if (eng::parseNumbered(name)) found.push_back(name);
  return found;
}

// ThreadSanitizer keeps a thread of its own in every process and stops a child
// forked beside it that starts threads: the tests with real processes run in the
// other builds.
#if defined(__SANITIZE_THREAD__)
constexpr bool kForkable = false;
#else
constexpr bool kForkable = true;
#endif

// A writer step that waits until released (forever, if never).
class Hold {
 public:
  eng::Documents::StepWrap wrap() {
    return [this](const std::string& name, const eng::Documents::Step& sync) {
      std::unique_lock lock(m_);
      held_.wait(lock, [this] { return released_; });
      lock.unlock();
      return sync(name);
    };
  }
  void release() {
    std::lock_guard lock(m_);
    released_ = true;
    held_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable held_;
  bool released_ = false;
};

TEST(SharedFolder, StartAdoptsTheNewestWholeLeftoverAndRemovesTheRest) {
  TempDir dir, outside;
  outside.write("precious.txt", "precious");
  dir.write("store.json", R"({"adCount":1})");
  setModified(dir, "store.json", kFileTime);
  const std::string older = plant(dir, "store.json", kFileTime - 1000, R"({"adCount":0})");
  const std::string sameTime =
      plant(dir, "store.json", kFileTime, R"({"adCount":9})");  // the file counts newer
  const std::string newer = plant(dir, "store.json", kFileTime + 10, R"({"adCount":2})");
  const std::string newest = plant(dir, "store.json", kFileTime + 20, R"({"adCount":3})");
  const std::string torn = plant(dir, "store.json", kFileTime + 30, R"({"adCount":4})", true);
  // Torn but held: a live game is still writing it.
  const std::string writing = plant(dir, "store.json", kFileTime + 40, R"({"adCount":5})", true);
  int held = ::open(dir.file(writing).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Names that only look like saves, and a link under a save's name.
  const std::string link = eng::numberedName("store.json", {kFileTime + 50, 1}, "precious");
  fs::create_symlink(outside.file("precious.txt"), dir.file(link));
  dir.write("store.json.save-notes", "mine");
  dir.write("store.json.save-000000000000000X-0000000000000001-2-0000000000000000", "{}");
  // Another file's leftover, with no file of its own yet.
  const std::string rating = plant(dir, "appRate.txt", kFileTime, "7");

  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  EXPECT_EQ(docs.read("store.json").value(), R"({"adCount":3})");  // before anything moved
  EXPECT_EQ(docs.read("appRate.txt").value(), "7");
  docs.finishWrites();
  EXPECT_EQ(dir.read("store.json"), R"({"adCount":3})");
  EXPECT_EQ(dir.read("appRate.txt"), "7");
  std::vector<std::string> expected = {"appRate.txt",
                                       "store.json",
                                       "store.json.save-000000000000000X-0000000000000001-2-0000000000000000",
                                       "store.json.save-notes",
                                       link,
                                       writing};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file(link))));
  EXPECT_EQ(outside.read("precious.txt"), "precious");
  EXPECT_EQ(docs.read("store.json").value(), R"({"adCount":3})");

  // The next save goes after all of them; what it replaces is older, held or not.
  ASSERT_TRUE(docs.write("store.json", R"({"adCount":6})"));
  EXPECT_EQ(dir.read("store.json"), R"({"adCount":6})");
  EXPECT_FALSE(dir.exists(writing));
  ::close(held);
}

TEST(SharedFolder, LinksPlantedAtTheNamesASaveWouldTakeAreNeverFollowed) {
  for (bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "O_TMPFILE" : "O_EXCL");
    TempDir dir, outside;
    outside.write("precious.txt", "precious");
    std::uint64_t nonce = 0;
    eng::Documents::Options options;
    options.clock = [] { return std::uint64_t{5000}; };  // the folder is empty: the first key is 5000
    options.nonce = [&nonce] { return ++nonce; };
    options.anonymousFiles = anonymous;
    const std::string content = R"({"adCount":5})";
    std::vector<std::string> links = {"store.json", "store.json.tmp"};
    for (std::uint64_t n = 1; n <= 3; ++n)
      links.push_back(eng::numberedName("store.json", {5000, n}, content));
    // The one in the file's own place leads nowhere yet: following it would make the file.
    fs::create_symlink(outside.file("absent.txt"), dir.file(links[0]));
    for (size_t i = 1; i < links.size(); ++i)
      fs::create_symlink(outside.file("precious.txt"), dir.file(links[i]));

    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo", options);
    ASSERT_TRUE(docs.write("store.json", content));
    docs.finishWrites();
    EXPECT_EQ(outside.read("precious.txt"), "precious");
    EXPECT_EQ(outside.names(), std::vector<std::string>{"precious.txt"});
    // The link in the file's own place is replaced by the save; the others stay.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("store.json"))));
    EXPECT_EQ(dir.read("store.json"), content);
    for (size_t i = 1; i < links.size(); ++i) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file(links[i])))) << links[i];
      EXPECT_EQ(fs::read_symlink(dir.file(links[i])), outside.file("precious.txt"));
    }
    EXPECT_EQ(dir.names().size(), links.size());
  }
}

TEST(SharedFolder, TwoGamesSavingInTurnEndWithTheLastSaveEvenWhenOneWriterLags) {
  TempDir dir;
  eng::BackgroundWork work;
  Hold hold;
  eng::Documents a(dir.str(), "fennowick", "Plinkaroo");
  a.writeInBackground(work, hold.wrap());
  eng::Documents b(dir.str(), "fennowick", "Plinkaroo");

  ASSERT_TRUE(a.write("appRate.txt", "1"));  // a's writer is held before its flush
  EXPECT_EQ(b.read("appRate.txt").value(), "1");
  ASSERT_TRUE(b.write("appRate.txt", "2"));
  EXPECT_EQ(a.read("appRate.txt").value(), "2");
  EXPECT_EQ(dir.read("appRate.txt"), "2");
  hold.release();
  a.finishWrites();  // a's older save never lands over b's
  EXPECT_EQ(dir.read("appRate.txt"), "2");
  EXPECT_EQ(a.read("appRate.txt").value(), "2");

  ASSERT_TRUE(a.write("appRate.txt", "3"));
  a.finishWrites();
  EXPECT_EQ(b.read("appRate.txt").value(), "3");
  ASSERT_TRUE(b.write("appRate.txt", "4"));
  EXPECT_EQ(a.read("appRate.txt").value(), "4");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"appRate.txt"});
}

TEST(SharedFolder, AClockBehindTheFilesStillPutsEachSaveLast) {
  TempDir dir;
  dir.write("appRate.txt", "1");  // written now; the clocks below are in 1970
  eng::Documents::Options slow;
  slow.clock = [] { return std::uint64_t{1000}; };
  eng::Documents a(dir.str(), "fennowick", "Plinkaroo", slow);
  ASSERT_TRUE(a.write("appRate.txt", "2"));
  EXPECT_EQ(dir.read("appRate.txt"), "2");
  eng::Documents::Options stopped;
  stopped.clock = [] { return std::uint64_t{0}; };
  eng::Documents b(dir.str(), "fennowick", "Plinkaroo", stopped);
  ASSERT_TRUE(b.write("appRate.txt", "3"));
  ASSERT_TRUE(a.write("appRate.txt", "4"));
  EXPECT_EQ(b.read("appRate.txt").value(), "4");
  EXPECT_EQ(dir.read("appRate.txt"), "4");
}

// What a reader checks: every read is whole, one writer's save, and no writer's
// saves go backwards.
struct ReadCheck {
  int reads = 0, bad = 0, backwards = 0;
  std::map<std::string, int> last;
  void see(const std::optional<std::string>& content) {
    ++reads;
    if (!content) return;  // before the first save
    auto j = nlohmann::json::parse(*content, nullptr, false);
    if (!j.is_object() || !j.contains("who") || !j.contains("n")) {
      ++bad;
      return;
    }
    auto who = j["who"].get<std::string>();
    int n = j["n"].get<int>();
    auto it = last.find(who);
    if (it != last.end() && n < it->second) ++backwards;
    last[who] = n;
  }
};

std::string save(const std::string& who, int n) { return nlohmann::json{{"who", who}, {"n", n}}.dump(); }

void saveMany(const std::string& dir, const std::string& who, int count) {
  eng::BackgroundWork work;
  eng::Documents docs(dir, "fennowick", "Plinkaroo");
  docs.writeInBackground(work);
  for (int n = 0; n < count; ++n) docs.write("store.json", save(who, n));
  docs.finishWrites();
}

constexpr int kSaves = 300;

void expectLastSave(const TempDir& dir) {
  auto last = nlohmann::json::parse(dir.read("store.json"), nullptr, false);
  ASSERT_TRUE(last.is_object()) << dir.read("store.json");
  EXPECT_EQ(last["n"], kSaves - 1);  // the newest save is the last of one of the games
  EXPECT_EQ(numberedFiles(dir), std::vector<std::string>{});
}

TEST(SharedFolder, GamesOnThreadsSavingAtOnceNeverShowATornOrEmptyFile) {
  TempDir dir;
  std::atomic<bool> done{false};
  ReadCheck check;
  std::thread reader([&] {
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    while (!done) check.see(docs.read("store.json"));
  });
  std::thread a([&] { saveMany(dir.str(), "a", kSaves); });
  std::thread b([&] { saveMany(dir.str(), "b", kSaves); });
  a.join();
  b.join();
  done = true;
  reader.join();
  EXPECT_GT(check.reads, 0);
  EXPECT_EQ(check.bad, 0);
  EXPECT_EQ(check.backwards, 0);
  expectLastSave(dir);
}

TEST(SharedFolder, GamesInTwoProcessesSavingAtOnceNeverShowATornOrEmptyFile) {
  if (!kForkable) GTEST_SKIP() << "no fork beside ThreadSanitizer's thread";
  ASSERT_EQ(testing_app::threadsOnceAtMost(1), 1u) << "fork() needs a process of one thread";
  TempDir dir;
  std::vector<pid_t> children;
  for (const char* who : {"a", "b"}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      saveMany(dir.str(), who, kSaves);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ReadCheck check;
  {
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    size_t running = children.size();
    while (running > 0) {
      check.see(docs.read("store.json"));
      for (auto& pid : children) {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          pid = 0;
          --running;
        }
      }
    }
  }
  EXPECT_GT(check.reads, 0);
  EXPECT_EQ(check.bad, 0);
  EXPECT_EQ(check.backwards, 0);
  expectLastSave(dir);
}

TEST(SharedFolder, GameKilledRightAfterASaveLosesNothing) {
  if (!kForkable) GTEST_SKIP() << "no fork beside ThreadSanitizer's thread";
  ASSERT_EQ(testing_app::threadsOnceAtMost(1), 1u) << "fork() needs a process of one thread";
  TempDir dir;
  dir.write("appRate.txt", "6");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::BackgroundWork work;
    Hold never;  // the writer never gets to flush or rename
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    docs.writeInBackground(work, never.wrap());
    docs.write("appRate.txt", "7");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(dir.read("appRate.txt"), "6");  // the rename never happened

  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  EXPECT_EQ(docs.read("appRate.txt").value(), "7");
  docs.finishWrites();
  EXPECT_EQ(dir.read("appRate.txt"), "7");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"appRate.txt"});
}

TEST(SharedFolder, FullDiskKeepsTheSaveAsTheValueAndPutsItInPlaceOnceThereIsRoom) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    TempDir dir;
    eng::BackgroundWork work;
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    if (background) docs.writeInBackground(work);
    const std::string old = R"({"adCount":2})", big = std::string(100000, '7'),
                      big2 = std::string(100000, '8');
    ASSERT_TRUE(docs.write("store.json", old));
    docs.finishWrites();
    size_t mark = eng::console().lines().size();
    {
      FileSizeLimit limit(4096);
      EXPECT_FALSE(docs.write("store.json", big));  // known at once
      EXPECT_EQ(docs.read("store.json").value(), big);
      EXPECT_TRUE(docs.write("appRate.txt", "1"));  // room for this; store.json tried again
      docs.finishWrites();                          // and at the end: still no room
      EXPECT_EQ(docs.read("store.json").value(), big);
    }
    auto& lines = eng::console().lines();
    ASSERT_EQ(lines.size(), mark + 1);
    EXPECT_NE(lines.back().find("cannot write " + dir.file("store.json")), std::string::npos) << lines.back();
    EXPECT_EQ(dir.read("store.json"), old);
    EXPECT_EQ(numberedFiles(dir), std::vector<std::string>{});  // nothing half-written stays
    docs.finishWrites();                                        // room again: the end puts it in place
    EXPECT_EQ(dir.read("store.json"), big);
    EXPECT_EQ(dir.read("appRate.txt"), "1");

    {
      FileSizeLimit limit(4096);
      EXPECT_FALSE(docs.write("store.json", big2));  // saved since: a new failure, a new line
    }
    EXPECT_EQ(lines.size(), mark + 2);
    EXPECT_TRUE(docs.write("appRate.txt", "2"));  // the next save takes it along
    if (!background) {
      EXPECT_EQ(dir.read("store.json"), big2);
    }
    docs.finishWrites();
    EXPECT_EQ(dir.read("store.json"), big2);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"appRate.txt", "store.json"}));
    EXPECT_EQ(lines.size(), mark + 2);
  }
}

}  // namespace
