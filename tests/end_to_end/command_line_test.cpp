// The program's command line: what it refuses and how, what it takes, and the help
// against the README's usage block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "end_to_end/game_process.h"

namespace {

namespace fs = std::filesystem;

// Every "[...]" of a usage text, in order.
std::vector<std::string> bracketed(const std::string& text) {
  std::vector<std::string> out;
  const std::regex item(R"(\[[^\]]*\])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// The README's indented block under "## Command-line options".
std::string readmeUsage() {
  std::string readme = e2e::readFile(fs::path(PLINKAROO_TEST_ASSETS).parent_path() / "README.md");
  auto start = readme.find("## Command-line options");
  if (start == std::string::npos) return "";
  start = readme.find("\n    ", start);
  auto end = readme.find("\n\n", start);
  return readme.substr(start, end - start);
}

const std::vector<std::string> kUsage = {
    "[--help]",       "[--headless]",   "[--script FILE]",    "[--platform NAME]", "[--api-level N]",
    "[--model NAME]", "[--screen WxH]", "[--seed N]",         "[--scene NAME]",    "[--assets DIR]",
    "[--docs DIR]",   "[--ads MODE]",   "[--probe HOST:PORT]"};

class CommandLine : public e2e::GameProcessTest {};

TEST_F(CommandLine, HelpGoesToStandardOutputWithEveryOptionsPlaceholder) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    auto r = e2e::runProgram(dir, flag);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("usage: plinkaroo [--help] [--headless]", 0), 0) << r.out;
    EXPECT_EQ(bracketed(r.out), kUsage) << r.out;
  }
}

TEST_F(CommandLine, ReadmeShowsTheUsageTheProgramPrints) {
  std::string block = readmeUsage();
  ASSERT_NE(block, "");
  EXPECT_EQ(bracketed(block), kUsage) << block;
}

// A bad command line: one line naming what is wrong, then the usage, exit code 2,
// and no game started.
struct BadArgs {
  const char* args;
  const char* message;
};

void PrintTo(const BadArgs& a, std::ostream* os) { *os << a.args; }

class BadCommandLine : public CommandLine, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(BadCommandLine, SaysWhatIsWrongThenTheUsage) {
  auto r = e2e::runProgram(dir, std::string("--headless --script /dev/null ") + GetParam().args);
  EXPECT_EQ(r.code, 2);
  auto eol = r.err.find('\n');
  ASSERT_NE(eol, std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(0, eol), std::string("plinkaroo: ") + GetParam().message);
  EXPECT_EQ(r.err.find("usage: plinkaroo [--help]", eol), eol + 1) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Args, BadCommandLine,
    ::testing::Values(
        BadArgs{"--bogus", "unknown option --bogus"}, BadArgs{"--bogus=1", "unknown option --bogus"},
        BadArgs{"--bogus 1", "unknown option --bogus"}, BadArgs{"--Seed 1", "unknown option --Seed"},
        BadArgs{"stray", "unexpected argument \"stray\""}, BadArgs{"--seed 1 2", "unexpected argument \"2\""},
        BadArgs{"--headless=1", "--headless: takes no value"}, BadArgs{"--seed", "--seed: needs a value"},
        BadArgs{"--seed=", "--seed: needs a value"}, BadArgs{"--seed x", "--seed: needs a whole number"},
        BadArgs{"--seed=-1", "--seed: needs a whole number"},
        BadArgs{"--api-level 1001", "--api-level: needs a whole number from 0 to 1000"},
        BadArgs{"--api-level=1.5", "--api-level: needs a whole number from 0 to 1000"},
        BadArgs{"--screen 63x600", "--screen: needs WIDTHxHEIGHT in pixels from 64 to 16384"},
        BadArgs{"--screen=1024x16385", "--screen: needs WIDTHxHEIGHT in pixels from 64 to 16384"},
        BadArgs{"--screen 1024", "--screen: needs WIDTHxHEIGHT in pixels from 64 to 16384"},
        BadArgs{"--ads sometimes", "--ads: must be fill, fail-primary, fail-both or none"},
        BadArgs{"--probe=localhost", "--probe: needs HOST:PORT"},
        BadArgs{"--probe 127.0.0.1:65536", "--probe: needs HOST:PORT"},
        BadArgs{"--docs ''", "--docs: needs a folder"}, BadArgs{"--docs=", "--docs: needs a value"},
        BadArgs{"--scene=", "--scene: needs a value"},
        // Every value given is read, not just the one that stays.
        BadArgs{"--seed x --seed 7", "--seed: needs a whole number"},
        // What comes first: a flag's value, a missing value, a refused value (in the
        // order the options are declared), an unknown option; and refusals before help.
        BadArgs{"--headless=1 --seed", "--headless: takes no value"},
        BadArgs{"--ads bad --seed", "--seed: needs a value"},
        BadArgs{"--bogus --ads bad --seed x", "--seed: needs a whole number"},
        BadArgs{"--help --ads bad", "--ads: must be fill, fail-primary, fail-both or none"}));

// Both spellings of a value, and the last of a repeated option, are taken.
TEST_F(CommandLine, ValuesAreTakenAfterASpaceOrAnEqualsSign) {
  const fs::path dumpFile = dir / "d.json";
  std::ofstream(dir / "script.txt") << "advance 100\ndump " << dumpFile.string() << "\nquit\n";
  const std::string common = "--headless --script \"" + (dir / "script.txt").string() + "\" --docs=\"" +
                             (dir / "docs").string() + "\" --probe 127.0.0.1:9 ";
  for (const char* args :
       {"--scene level1 --ads=none --screen=800x600 --seed 7",
        "--scene=main-screen --scene=level1 --ads none --screen 800x600 --seed=7 --api-level=30"}) {
    SCOPED_TRACE(args);
    fs::remove(dumpFile);
    auto r = e2e::runProgram(dir, common + args);
    ASSERT_EQ(r.code, 0) << r.err;
    auto dump = nlohmann::json::parse(e2e::readFile(dumpFile));
    EXPECT_EQ(dump["scene"], "level1");
    EXPECT_EQ(dump["ads"]["mode"], "none");
    EXPECT_TRUE(fs::is_directory(dir / "docs"));
  }
}

}  // namespace
