// Text from outside in logs and dumps, and script lines of any length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "support/temp_dir.h"

namespace {

// Checks that text with broken UTF-8 is repaired before it reaches a JSON dump. The table tests
// the repair function alone; the last test sends bad bytes through an object name and the log,
// then parses the dump that a script writes.
struct Utf8Case {
  const char* in;
  const char* out;
};

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, KeepsValidTextAndReplacesBadBytes) {
  EXPECT_EQ(eng::validUtf8(GetParam().in), GetParam().out);
}

// Each bad byte gets its own U+FFFD (EF BF BD), so a sequence cut after two bytes yields two. When
// adding a case, do not let a hex digit follow an escape: the compiler would read it as part of
// the escape.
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

// A script line holds at most 65536 bytes besides its newline.
struct LineCase {
  const char* name;
  std::string script;
  bool ok;
  int line;  // where the run stopped
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// "advance 100" and a comment, `bytes` long in all.
std::string advanceLine(size_t bytes) {
  std::string line = "advance 100 #";
  line.resize(bytes, 'x');
  return line;
}

class ScriptLineLength : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineLength, ALineAtTheBoundRunsAndALongerOneStopsWithItsNumber) {
  eng::Engine e{eng::EngineOptions{}};
  std::istringstream in(GetParam().script);
  auto r = eng::runScript(e, in, {});
  EXPECT_EQ(r.ok, GetParam().ok) << r.message;
  EXPECT_EQ(r.line, GetParam().line);
  if (!GetParam().ok) {
    EXPECT_EQ(r.message, "line longer than 65536 bytes");
  } else {
    EXPECT_EQ(e.now(), 300);  // all three lines ran
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineLength,
    ::testing::Values(
        LineCase{"atTheBound", "advance 100\n" + advanceLine(65536) + "\nadvance 100\n", true, 3},
        LineCase{"atTheBoundLastWithoutNewline", "advance 100\nadvance 100\n" + advanceLine(65536), true, 3},
        LineCase{"oneByteOver", "advance 100\n" + advanceLine(65537) + "\nadvance 100\n", false, 2},
        LineCase{"oneByteOverLastWithoutNewline", "advance 100\nadvance 100\n" + advanceLine(65537), false,
                 3},
        LineCase{"emptyLinesAndNulBytesCount", "\n\n" + std::string(65537, '\0'), false, 3}),
    [](const auto& p) { return std::string(p.param.name); });

// Input without a newline (a device, a binary file): a megabyte of it is refused
// after the bound, having read no more than one byte past it.
TEST(ScriptLines, ALineWithoutEndIsReadOnlyToTheBound) {
  class Endless : public std::streambuf {
   public:
    size_t handedOut = 0;

   protected:
    int_type underflow() override {
      if (handedOut == 1 << 20) return traits_type::eof();
      ++handedOut;
      byte_ = 'a';
      setg(&byte_, &byte_, &byte_ + 1);
      return traits_type::to_int_type(byte_);
    }

   private:
    char byte_ = 0;
  } endless;
  std::istream in(&endless);
  eng::Engine e{eng::EngineOptions{}};
  auto r = eng::runScript(e, in, {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 1);
  EXPECT_EQ(r.message, "line longer than 65536 bytes");
  EXPECT_EQ(endless.handedOut, 65537u);
}

}  // namespace
