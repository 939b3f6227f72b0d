// The documents folder and the persisted key-value store.
#include "engine/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "support/stand_ins.h"

namespace {

using testing_app::StandIn;
using testing_app::TempDir;

// True when a save left a file of its own behind beside the ones it saved.
bool savesLeftFiles(const TempDir& dir) {
  for (const auto& name : dir.names())
    if (eng::parseNumbered(name) || name.ends_with(".tmp")) return true;
  return false;
}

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
  EXPECT_EQ(dir.names(), std::vector<std::string>{"store.json"});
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
      // whole numbers just beyond 2^53 (a double would round them to it), and the
      // ends of 64-bit integers
      {R"({"adCount":9007199254740993,"showAdNum":-9007199254740993})",
       {{"adCount", 4}, {"showAdNum", 6}},
       1},
      {R"({"adCount":9223372036854775807,"showAdNum":-9223372036854775808})",
       {{"adCount", 4}, {"showAdNum", 6}},
       1},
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

// What may already stand under a name the store would keep a bad file aside as.
enum class Taken { EarlierFile, EmptyFolder, FullFolder, DanglingLink };

void placeTaken(const TempDir& dir, const std::string& name, Taken t) {
  namespace fs = std::filesystem;
  switch (t) {
    case Taken::EarlierFile:
      dir.write(name, "earlier " + name);
      break;
    case Taken::EmptyFolder:
      fs::create_directory(dir.file(name));
      break;
    case Taken::FullFolder:
      fs::create_directory(dir.file(name));
      dir.write(name + "/inside", "x");
      break;
    case Taken::DanglingLink:
      fs::create_symlink(dir.file("nowhere"), dir.file(name));
      break;
  }
}

bool takenIntact(const TempDir& dir, const std::string& name, Taken t) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto st = fs::symlink_status(dir.file(name), ec);
  switch (t) {
    case Taken::EarlierFile:
      return fs::is_regular_file(st) && dir.read(name) == "earlier " + name;
    case Taken::EmptyFolder:
      return fs::is_directory(st) && fs::is_empty(dir.file(name), ec);
    case Taken::FullFolder:
      return fs::is_directory(st) && dir.read(name + "/inside") == "x";
    default:
      return fs::is_symlink(st);
  }
}

const std::string kBadStore = "[\"not\", \"an object\"]";

TEST(KeyValueStore, InvalidFileIsKeptAsideUnderAFreeName) {
  using T = Taken;
  struct Case {
    std::vector<std::pair<std::string, Taken>> taken;
    std::string keptAs;
  };
  const Case cases[] = {
      {{}, "store.json.invalid"},
      // a second and a third bad file beside the first ones
      {{{"store.json.invalid", T::EarlierFile}}, "store.json.invalid-2"},
      {{{"store.json.invalid", T::EarlierFile}, {"store.json.invalid-2", T::EarlierFile}},
       "store.json.invalid-3"},
      {{{"store.json.invalid", T::EmptyFolder}}, "store.json.invalid-2"},
      {{{"store.json.invalid", T::FullFolder}}, "store.json.invalid-2"},
      {{{"store.json.invalid", T::DanglingLink}}, "store.json.invalid-2"},
      {{{"store.json.invalid-2", T::EarlierFile}}, "store.json.invalid"},  // the first free one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keptAs + " with " + std::to_string(c.taken.size()) + " taken");
    TempDir dir;
    dir.write("store.json", kBadStore);
    for (auto& [name, t] : c.taken) placeTaken(dir, name, t);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    size_t mark = eng::console().lines().size();
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    EXPECT_EQ(store.keptAside(), c.keptAs);
    EXPECT_EQ(dir.read(c.keptAs), kBadStore);
    for (auto& [name, t] : c.taken) EXPECT_TRUE(takenIntact(dir, name, t)) << name;
    EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), kDefaults);
    auto& lines = eng::console().lines();
    ASSERT_EQ(lines.size(), mark + 1);
    EXPECT_NE(lines.back().find("kept aside as " + c.keptAs), std::string::npos) << lines.back();
  }
}

TEST(KeyValueStore, InvalidFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  struct Case {
    const char* what;
    std::string file;
    int namesTaken;
  };
  const Case cases[] = {
      {"every name to keep it aside under is taken", "store.json", eng::Documents::kMaxKeptAside},
      {"the name to keep it aside under is too long", std::string(245, 's') + ".json", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write(c.file, kBadStore);
    for (int n = 1; n <= c.namesTaken; ++n)
      placeTaken(dir, c.file + ".invalid" + (n == 1 ? "" : "-" + std::to_string(n)), Taken::EarlierFile);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    size_t mark = eng::console().lines().size();
    eng::KeyValueStore store(docs, c.file, kDefaults);
    EXPECT_EQ(store.contents(), kDefaults);
    EXPECT_EQ(store.keptAside(), "");
    EXPECT_FALSE(store.saving());
    store.set("adCount", 5);  // the run goes on, in memory only
    EXPECT_EQ(store.number("adCount"), 5);
    EXPECT_EQ(store.writes(), 0);
    EXPECT_EQ(dir.read(c.file), kBadStore);
    EXPECT_FALSE(savesLeftFiles(dir));
    if (c.namesTaken > 0) {
      EXPECT_EQ(dir.read(c.file + ".invalid"), "earlier " + c.file + ".invalid");
      EXPECT_FALSE(dir.exists(c.file + ".invalid-" + std::to_string(c.namesTaken + 1)));
    }
    auto& lines = eng::console().lines();
    ASSERT_EQ(lines.size(), mark + 1);
    EXPECT_NE(lines.back().find(c.file + " is not a JSON object"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("cannot be kept aside"), std::string::npos) << lines.back();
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
  EXPECT_EQ(dir.names(), std::vector<std::string>{"store.json"});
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
    EXPECT_FALSE(savesLeftFiles(dir));
    EXPECT_FALSE(dir.exists("store.json.invalid"));
    auto& lines = eng::console().lines();
    ASSERT_EQ(lines.size(), mark + 1);
    EXPECT_NE(lines.back().find("store.json"), std::string::npos);
  }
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
