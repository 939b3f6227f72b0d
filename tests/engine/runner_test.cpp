// Text from outside in logs and dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "support/temp_dir.h"

namespace {

struct Utf8Case {
  const char* in;
  const char* out;
};

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, KeepsValidTextAndReplacesBadBytes) {
  EXPECT_EQ(eng::validUtf8(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidUtf8,
    ::testing::Values(
        Utf8Case{"plain", "plain"},
        Utf8Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF"},
        Utf8Case{"bad\xFFname", "bad\xEF\xBF\xBDname"},
        Utf8Case{"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},          // sequence cut short
        Utf8Case{"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong zero
        Utf8Case{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        Utf8Case{"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        Utf8Case{"\x80x", "\xEF\xBF\xBDx"}));

TEST(ScriptDump, InvalidUtf8InNamesAndLogStillGivesValidJson) {
  eng::Engine e{eng::EngineOptions{}};
  auto g = eng::newGroup(&e.stage());
  g->name = "bad\xFFname";
  eng::console().line("image: cannot read /tmp/a\xFE/b.png");
  testing_app::TempDir dir;
  auto file = dir.path() / "dump.json";
  std::istringstream in("dump " + file.string() + "\n");
  auto r = eng::runScript(e, in, {});
  ASSERT_TRUE(r.ok) << r.message;
  auto d = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(d["tree"]["children"].back()["name"], "bad\xEF\xBF\xBDname");
  EXPECT_EQ(d["log"].back(), "image: cannot read /tmp/a\xEF\xBF\xBD/b.png");
}

}  // namespace
