// The documents folder and the persisted key-value store.
#include "engine/storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/log.h"
#include "support/stand_ins.h"

namespace {

using testing_app::StandIn;
using testing_app::TempDir;

// n arrays, each inside the last.
std::string nestedArrays(int n) {
  return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']');
}

const nlohmann::json kDefaults = {{"adCount", 4}, {"showAdNum", 6}};

TEST(KeyValueStore, FirstOpenWritesTheDefaults) {
  TempDir dir;
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  eng::KeyValueStore store(docs, "store.json", kDefaults);
  EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), kDefaults);
  EXPECT_EQ(store.writes(), 1);
  EXPECT_FALSE(dir.exists("store.json.tmp"));
}

TEST(KeyValueStore, MergesMissingDefaultsAndKeepsStoredValues) {
  struct Case {
    std::string stored;
    nlohmann::json expected;
    int writes;
  };
  const std::string brackets(100, '[');
  const Case cases[] = {
      {R"({"adCount":2})", {{"adCount", 2}, {"showAdNum", 6}}, 1},
      {R"({"adCount":2,"showAdNum":9})", {{"adCount", 2}, {"showAdNum", 9}}, 0},
      {R"({"adCount":2,"showAdNum":9,"other":"x"})", {{"adCount", 2}, {"showAdNum", 9}, {"other", "x"}}, 0},
      // a text where a number belongs counts as missing
      {R"({"adCount":"5","showAdNum":6})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":true,"showAdNum":null})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":2.5})", {{"adCount", 2.5}, {"showAdNum", 6}}, 1},
      // numbers too large to count with are as wrong as a text
      {R"({"adCount":1e19,"showAdNum":6})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":-1e20,"showAdNum":6})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":18446744073709551615,"showAdNum":6})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":9007199254740992,"showAdNum":-9007199254740992})",
       {{"adCount", 9007199254740992LL}, {"showAdNum", -9007199254740992LL}},
       0},
      // brackets inside a text are no nesting
      {R"({"adCount":2,"showAdNum":9,"note":")" + brackets + R"("})",
       {{"adCount", 2}, {"showAdNum", 9}, {"note", brackets}},
       0},
      {R"({"adCount":2,"showAdNum":9,"deep":)" + nestedArrays(60) + "}",
       {{"adCount", 2}, {"showAdNum", 9}, {"deep", nlohmann::json::parse(nestedArrays(60))}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    dir.write("store.json", c.stored);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    EXPECT_EQ(store.contents(), c.expected);
    EXPECT_EQ(store.writes(), c.writes);
    if (c.writes == 0)
      EXPECT_EQ(dir.read("store.json"), c.stored);  // left exactly as it was
    else
      EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), c.expected);
  }
}

TEST(KeyValueStore, InvalidFileIsKeptAsideAndDefaultsUsed) {
  const std::string deep = R"({"adCount":2,"x":)" + nestedArrays(100000) + "}";
  for (const std::string& bad :
       {std::string("{\"adCount\": 3"), std::string(), std::string("[1,2]"), std::string("42"),
        std::string("not json at all"), std::string(R"({"adCount":1e400})"), nestedArrays(100000), deep,
        R"({"adCount":2,"x":)" + nestedArrays(65) + "}"}) {
    SCOPED_TRACE(bad.substr(0, 40));
    TempDir dir;
    dir.write("store.json", bad);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    EXPECT_EQ(store.contents(), kDefaults);
    EXPECT_EQ(store.keptAside(), "store.json.invalid");
    EXPECT_EQ(dir.read("store.json.invalid"), bad);
    EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), kDefaults);
  }
}

TEST(KeyValueStore, EveryAssignmentRewritesTheWholeFile) {
  TempDir dir;
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  {
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    store.set("adCount", 5);
    EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")),
              (nlohmann::json{{"adCount", 5}, {"showAdNum", 6}}));
    store.set("adCount", 0);
    EXPECT_EQ(store.writes(), 3);
  }
  eng::KeyValueStore reopened(docs, "store.json", kDefaults);
  EXPECT_EQ(reopened.number("adCount"), 0);
  EXPECT_EQ(reopened.writes(), 0);
  EXPECT_FALSE(dir.exists("store.json.tmp"));
}

TEST(KeyValueStore, UnreadableFileIsNeverWrittenOver) {
  for (StandIn s : testing_app::kStandIns) {
    SCOPED_TRACE(testing_app::standInName(s));
    TempDir dir;
    testing_app::placeStandIn(dir, "store.json", s);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    size_t mark = eng::console().lines().size();
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    EXPECT_EQ(store.contents(), kDefaults);
    EXPECT_FALSE(store.saving());
    store.set("adCount", 5);  // the run goes on, in memory only
    EXPECT_EQ(store.number("adCount"), 5);
    EXPECT_EQ(store.writes(), 0);
    EXPECT_TRUE(testing_app::standInIntact(dir, "store.json", s));
    EXPECT_FALSE(dir.exists("store.json.tmp"));
    EXPECT_FALSE(dir.exists("store.json.invalid"));
    auto& lines = eng::console().lines();
    ASSERT_EQ(lines.size(), mark + 1);
    EXPECT_NE(lines.back().find("store.json"), std::string::npos);
  }
}

// Files may grow only to a limit, as on a disk that fills up; writes past it fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST(KeyValueStore, WriteThatFailsMidwayLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string old = R"({"adCount":2,"showAdNum":9})";
  dir.write("store.json", old);
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  eng::KeyValueStore store(docs, "store.json", kDefaults);
  {
    FileSizeLimit limit(4096);  // the new content is far longer: the write stops partway
    store.set("note", std::string(100000, 'x'));
    EXPECT_FALSE(docs.write("appRate.txt", std::string(100000, '1')));
  }
  EXPECT_EQ(dir.read("store.json"), old);
  EXPECT_FALSE(dir.exists("store.json.tmp"));
  EXPECT_FALSE(dir.exists("appRate.txt"));
  EXPECT_FALSE(dir.exists("appRate.txt.tmp"));
  EXPECT_TRUE(eng::console().lines().back().find("cannot write") != std::string::npos);
  store.set("note", "short");  // room again: the next write goes through
  EXPECT_EQ(nlohmann::json::parse(dir.read("store.json"))["note"], "short");
}

TEST(KeyValueStore, NumberFallsBackForMissingOrNonNumbers) {
  TempDir dir;
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  eng::KeyValueStore store(docs, "store.json", kDefaults);
  store.set("name", "x");
  EXPECT_EQ(store.number("name", -7), -7);
  EXPECT_EQ(store.number("missing", 3), 3);
  EXPECT_EQ(store.number("showAdNum"), 6);
}

TEST(Documents, WriteReplacesAndReadsBack) {
  TempDir dir;
  eng::Documents docs(dir.str() + "/nested/docs", "fennowick", "Plinkaroo");  // made when missing
  EXPECT_FALSE(docs.readable("appRate.txt"));
  EXPECT_FALSE(docs.read("appRate.txt").has_value());
  ASSERT_TRUE(docs.write("appRate.txt", "12"));
  ASSERT_TRUE(docs.write("appRate.txt", "3"));
  EXPECT_TRUE(docs.readable("appRate.txt"));
  EXPECT_EQ(docs.read("appRate.txt").value(), "3");
}

TEST(Documents, DirectoryInPlaceOfAFileIsNotReadable) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("appRate.txt"));
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  EXPECT_FALSE(docs.readable("appRate.txt"));
  EXPECT_FALSE(docs.read("appRate.txt").has_value());
  EXPECT_FALSE(docs.write("appRate.txt", "1"));  // reported on the console only
}

TEST(Documents, ReadsOnlyRegularFilesWithinTheLimit) {
  TempDir dir;
  eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
  dir.write("exact", std::string(1 << 20, 'a'));  // exactly 1 MiB still reads
  dir.write("empty", "");
  EXPECT_EQ(docs.load("exact").state, eng::FileState::Readable);
  EXPECT_EQ(docs.read("exact")->size(), 1u << 20);
  EXPECT_EQ(docs.read("empty").value(), "");
  EXPECT_EQ(docs.load("missing").state, eng::FileState::Missing);
  std::filesystem::create_symlink(dir.file("missing"), dir.file("dangling"));
  EXPECT_EQ(docs.load("dangling").state, eng::FileState::Missing);
  for (StandIn s : testing_app::kStandIns) {
    SCOPED_TRACE(testing_app::standInName(s));
    testing_app::placeStandIn(dir, "x", s);
    EXPECT_FALSE(docs.readable("x"));
    EXPECT_EQ(docs.check("x").state, eng::FileState::Unreadable);
    auto r = docs.load("x");
    EXPECT_EQ(r.state, eng::FileState::Unreadable);
    EXPECT_FALSE(r.why.empty());
    EXPECT_FALSE(docs.read("x").has_value());
    std::filesystem::remove(dir.file("x"));
  }
}

}  // namespace
