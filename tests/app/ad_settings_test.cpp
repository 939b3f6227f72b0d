// The ad networks' keys: built-in defaults, overridden by the environment or
// "ads.json", and never shown whole in the log or the dump.
#include "app/ad_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "app/app_harness.h"
#include "scenes/menus/loading_scene.h"
#include "support/stand_ins.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;
using testing_app::TempDir;

// These three must equal the values loadAdKeys falls back to, so a changed default has to be
// changed here too.
const std::string kBuiltInKey =
    "PlaceholderSdkKey-replace_with_the_network_issued_key-0123456789abcdefABCDEF0123456789";
const std::string kBuiltInAndroidId = "5f1a2b3c4d5e6f7a8b9c0d1e";
const std::string kBuiltInOtherId = "6a7b8c9d0e1f2a3b4c5d6e7f";
// Keys in the form the networks hand out, as an account would have them.
const std::string kKeyA = std::string(80, 'a') + "Zz-_09";
// Differs from kKeyA, as kIdB does from kIdA, so a comparison tells which source supplied the
// value. The long run of one letter also makes any echoed piece easy to search for.
const std::string kKeyB = std::string(80, 'b') + "Yy_-18";
const std::string kIdA = "0123456789abcdef01234567";
const std::string kIdB = "fedcba9876543210fedcba98";

const char* kKeyVar = "PLINKAROO_PRIMARY_SDK_KEY";
const char* kAndroidVar = "PLINKAROO_FALLBACK_APP_ID_ANDROID";
const char* kOtherVar = "PLINKAROO_FALLBACK_APP_ID_OTHER";

// Joins the console lines from index since onwards. The line break after each one keeps a search
// from matching text that spans two lines.
std::string allLines(size_t since = 0) {
  std::string all;
  auto& lines = eng::console().lines();
  for (size_t i = since; i < lines.size(); ++i) all += lines[i] + "\n";
  return all;
}

TEST(AdKeys, EnvironmentThenSettingsFileThenBuiltIn) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    // A variable missing from this map reads as unset, while one mapped to "" is set but empty.
    // The first logs nothing, the second is rejected with one line.
    Env env;
    std::optional<std::string> file;  // ads.json, when there is one
    std::string key, androidId, otherId;
    // Exact number of console lines that loading may add, so an unexpected warning fails the case
    // as well as a missing one.
    int logLines;
  };
  const std::string allThree = R"({"primarySdkKey":")" + kKeyB + R"(","fallbackAppIdAndroid":")" + kIdB +
                               R"(","fallbackAppIdOther":")" + kIdB + R"("})";
  // Sources are chosen per value, not as a whole: in "environment over file" the key and Android
  // id come from the environment, while the other id, which has no variable there, still comes
  // from the file as kIdB.
  const Case cases[] = {
      {"nothing given", {}, {}, kBuiltInKey, kBuiltInAndroidId, kBuiltInOtherId, 0},
      {"environment", {{kKeyVar, kKeyA}, {kOtherVar, kIdA}}, {}, kKeyA, kBuiltInAndroidId, kIdA, 0},
      {"file", {}, allThree, kKeyB, kIdB, kIdB, 0},
      {"environment over file", {{kKeyVar, kKeyA}, {kAndroidVar, kIdA}}, allThree, kKeyA, kIdA, kIdB, 0},
      {"file with other entries",
       {},
       R"({"fallbackAppIdAndroid":")" + kIdA + R"(","x":1})",
       kBuiltInKey,
       kIdA,
       kBuiltInOtherId,
       0},
      // not in the network's form: the built-in value, one line each
      {"short key, upper-case id",
       {{kKeyVar, kKeyA.substr(1)}, {kOtherVar, "0123456789ABCDEF01234567"}},
       {},
       kBuiltInKey,
       kBuiltInAndroidId,
       kBuiltInOtherId,
       2},
      {"key with a space",
       {{kKeyVar, kKeyA.substr(1) + " "}},
       {},
       kBuiltInKey,
       kBuiltInAndroidId,
       kBuiltInOtherId,
       1},
      {"empty variable", {{kAndroidVar, ""}}, {}, kBuiltInKey, kBuiltInAndroidId, kBuiltInOtherId, 1},
      {"entry not a text", {}, R"({"primarySdkKey":12})", kBuiltInKey, kBuiltInAndroidId, kBuiltInOtherId, 1},
      {"file not JSON",
       {},
       R"({"primarySdkKey":")" + kKeyB,
       kBuiltInKey,
       kBuiltInAndroidId,
       kBuiltInOtherId,
       1},
      {"file an array", {}, "[]", kBuiltInKey, kBuiltInAndroidId, kBuiltInOtherId, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.file) dir.write("ads.json", *c.file);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    // The console keeps lines from earlier cases, so the counts and searches below start from this
    // mark.
    size_t mark = eng::console().lines().size();
    // The lookup is passed in, so these cases leave the process environment alone. The returned
    // pointer refers to a string inside cases, which outlives the call.
    app::AdKeys keys = app::loadAdKeys(docs, [&](const char* var) -> const char* {
      auto it = c.env.find(var);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(keys.primarySdkKey, c.key);
    EXPECT_EQ(keys.fallbackAppIdAndroid, c.androidId);
    EXPECT_EQ(keys.fallbackAppIdOther, c.otherId);
    EXPECT_EQ(eng::console().lines().size(), mark + static_cast<size_t>(c.logLines));
    // a rejected value is not echoed either
    EXPECT_EQ(allLines(mark).find(kKeyA.substr(1, 60)), std::string::npos);
    // Sixty letters from the middle of the key, because some inputs carry a cut or broken key that
    // a search for the whole one would miss. The file that is not JSON holds kKeyB, so a parse
    // message quoting its input would be caught here.
    EXPECT_EQ(allLines(mark).find(kKeyB.substr(1, 60)), std::string::npos);
    if (c.file) {
      EXPECT_EQ(dir.read("ads.json"), *c.file);  // read, never written
    }
  }
}

TEST(AdKeys, UnreadableSettingsFileGivesTheBuiltInKeys) {
  for (auto s : testing_app::kStandIns) {
    SCOPED_TRACE(testing_app::standInName(s));
    TempDir dir;
    testing_app::placeStandIn(dir, "ads.json", s);
    eng::Documents docs(dir.str(), "fennowick", "Plinkaroo");
    size_t mark = eng::console().lines().size();
    // With no variable set, the outcome depends on the file alone.
    app::AdKeys keys = app::loadAdKeys(docs, [](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(keys.primarySdkKey, kBuiltInKey);
    EXPECT_EQ(keys.fallbackAppIdOther, kBuiltInOtherId);
    EXPECT_EQ(eng::console().lines().size(), mark + 1);
    // Loading must also leave whatever sits at that path as it was.
    EXPECT_TRUE(testing_app::standInIntact(dir, "ads.json", s));
  }
}

// Sets an environment variable for one scope, and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer getenv returned. An empty old_ means
    // the variable was unset, which differs from set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after another scope had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not copied, so the name must outlive this object; the callers pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Runs loading scenes until both networks have reported events, so their structured
// dumps are in the log.
void playThroughAnAd(Game& g) {
  // Needs at least three entries in loadingScenes(), since the index is not checked.
  for (int i = 0; i < 3; ++i) {
    const auto& name = menus::loadingScenes()[static_cast<size_t>(i)].name;
    g.engine->scenes().go(name);
    // Lets both delays run out, with 500 ms to spare, before the next scene change.
    g.advance(eng::Ads::kEventDelayMs + eng::Ads::kHeadlessCloseMs + 500);
  }
}

TEST(AdKeys, SettingReachesTheNetworksAndNoKeyIsShownWhole) {
  struct Case {
    const char* name;
    const char* platform;
    // When set, the key and Android id come from the real environment and the other id from
    // ads.json, so the Linux row expects kIdA and the Android row kIdB.
    bool override;
    std::string key, appId;
    const char* maskedKey;
    const char* maskedId;
  };
  // Masking keeps the length and the last four characters: kIdA, 24 characters ending in 4567,
  // becomes 20 stars and 4567.
  const Case cases[] = {
      {"built-in, Linux", "Linux", false, kBuiltInKey, kBuiltInOtherId,
       "**********************************************************************************6789",
       "********************6e7f"},
      {"built-in, Android", "Android", false, kBuiltInKey, kBuiltInAndroidId,
       "**********************************************************************************6789",
       "********************0d1e"},
      {"set, Linux", "Linux", true, kKeyA, kIdA,
       "**********************************************************************************-_09",
       "********************4567"},
      {"set, Android", "Android", true, kKeyA, kIdB,
       "**********************************************************************************-_09",
       "********************ba98"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the game, so they are destroyed after it and the variables stay set for its
    // whole life.
    std::optional<ScopedEnv> key, android;
    if (c.override) {
      key.emplace(kKeyVar, kKeyA);
      android.emplace(kAndroidVar, kIdB);
    }
    // Not started yet, because ads.json must be in the documents folder before startApp.
    Game g(GameSetup{.platform = c.platform, .ads = "fail-primary", .start = false});
    if (c.override) g.docs.write("ads.json", R"({"fallbackAppIdOther":")" + kIdA + R"("})");
    // Taken before startApp so that lines logged during start-up are searched too.
    size_t mark = g.logMark();
    g.startApp();
    playThroughAnAd(g);
    nlohmann::json d = g.dump();
    EXPECT_EQ(d["ads"]["keys"]["kestrel"], c.maskedKey);
    EXPECT_EQ(d["ads"]["keys"]["wren"], c.maskedId);
    EXPECT_GE(g.linesContaining("KESTREL EVENT: ", mark), 2);  // "init" and "failed" at least
    std::string everything = allLines(mark) + d.dump();
    EXPECT_EQ(everything.find(c.key), std::string::npos);
    // The first 40 characters alone would reveal much of the key, and a shortened copy would slip
    // past the search for the whole one.
    EXPECT_EQ(everything.find(c.key.substr(0, 40)), std::string::npos);
  }
}

}  // namespace
