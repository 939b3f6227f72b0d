// The documents folder and the persisted key-value store.
#include "engine/storage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_harness.h"

namespace {

using testing_app::TempDir;

const nlohmann::json kDefaults = {{"adCount", 4}, {"showAdNum", 6}};

TEST(KeyValueStore, FirstOpenWritesTheDefaults) {
  TempDir dir;
  eng::Documents docs(dir.str(), "Plinkaroo");
  eng::KeyValueStore store(docs, "store.json", kDefaults);
  EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), kDefaults);
  EXPECT_EQ(store.writes(), 1);
  EXPECT_FALSE(dir.exists("store.json.tmp"));
}

TEST(KeyValueStore, MergesMissingDefaultsAndKeepsStoredValues) {
  struct Case {
    const char* stored;
    nlohmann::json expected;
    int writes;
  };
  const Case cases[] = {
      {R"({"adCount":2})", {{"adCount", 2}, {"showAdNum", 6}}, 1},
      {R"({"adCount":2,"showAdNum":9})", {{"adCount", 2}, {"showAdNum", 9}}, 0},
      {R"({"adCount":2,"showAdNum":9,"other":"x"})", {{"adCount", 2}, {"showAdNum", 9}, {"other", "x"}}, 0},
      // a text where a number belongs counts as missing
      {R"({"adCount":"5","showAdNum":6})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":true,"showAdNum":null})", {{"adCount", 4}, {"showAdNum", 6}}, 1},
      {R"({"adCount":2.5})", {{"adCount", 2.5}, {"showAdNum", 6}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    dir.write("store.json", c.stored);
    eng::Documents docs(dir.str(), "Plinkaroo");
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
  for (const char* bad : {"{\"adCount\": 3", "", "[1,2]", "42", "not json at all"}) {
    SCOPED_TRACE(bad);
    TempDir dir;
    dir.write("store.json", bad);
    eng::Documents docs(dir.str(), "Plinkaroo");
    eng::KeyValueStore store(docs, "store.json", kDefaults);
    EXPECT_EQ(store.contents(), kDefaults);
    EXPECT_EQ(store.keptAside(), "store.json.invalid");
    EXPECT_EQ(dir.read("store.json.invalid"), bad);
    EXPECT_EQ(nlohmann::json::parse(dir.read("store.json")), kDefaults);
  }
}

TEST(KeyValueStore, EveryAssignmentRewritesTheWholeFile) {
  TempDir dir;
  eng::Documents docs(dir.str(), "Plinkaroo");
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

TEST(KeyValueStore, NumberFallsBackForMissingOrNonNumbers) {
  TempDir dir;
  eng::Documents docs(dir.str(), "Plinkaroo");
  eng::KeyValueStore store(docs, "store.json", kDefaults);
  store.set("name", "x");
  EXPECT_EQ(store.number("name", -7), -7);
  EXPECT_EQ(store.number("missing", 3), 3);
  EXPECT_EQ(store.number("showAdNum"), 6);
}

TEST(Documents, WriteReplacesAndReadsBack) {
  TempDir dir;
  eng::Documents docs(dir.str() + "/nested/docs", "Plinkaroo");  // made when missing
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
  eng::Documents docs(dir.str(), "Plinkaroo");
  EXPECT_FALSE(docs.readable("appRate.txt"));
  EXPECT_FALSE(docs.read("appRate.txt").has_value());
  EXPECT_FALSE(docs.write("appRate.txt", "1"));  // reported on the console only
}

TEST(ParseWholeNumber, AcceptsOnlyAnOptionalMinusAndDigitsInRange) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"1", 1},
      {"-1", -1},
      {"0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"2147483648", {}},
      {"99999999999999999999", {}},
      {"", {}},
      {"-", {}},
      {"+1", {}},
      {" 1", {}},
      {"1\n", {}},
      {"1.5", {}},
      {"0x10", {}},
      {"abc", {}},
      {"--1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::parseWholeNumber(c.text), c.value);
  }
}

}  // namespace
