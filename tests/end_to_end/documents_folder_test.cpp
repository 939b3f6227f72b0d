// The documents folder as real runs of the game meet it: one that cannot be made,
// and one that several games share at once.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "end_to_end/game_process.h"

namespace fs = std::filesystem;

namespace {

class DocumentsFolder : public e2e::GameProcessTest {
 protected:
  // Enters Setup 2 through the tab menu `times` times: each entry counts the loading
  // scenes' ads in the store, and 1000 ms in, the offline rate prompt counts in
  // appRate.txt.
  std::string setupTwoVisits(int times, const std::string& dumpFile) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "tap 244 563\nadvance 600\ntap 530 222\nadvance 3000\n";
    return s + "dump " + dumpFile + "\nquit\n";
  }
  static int lines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(DocumentsFolder, PerUserFolderThatCannotBeMadeMeansTheDefaultsAndNoSaving) {
  std::ofstream(dir / "blocker") << "a file where a folder would go";
  fs::create_directory(dir / "work");
  std::ofstream(dir / "script.txt") << setupTwoVisits(2, (dir / "dump.json").string());
  // Started from an empty folder, with the per-user data folder under a file.
  auto r = e2e::runProgram(
      dir, "--headless --scene level1 --probe 127.0.0.1:9 --script \"" + (dir / "script.txt").string() + "\"",
      "-C \"" + (dir / "work").string() + "\" XDG_DATA_HOME=\"" + (dir / "blocker" / "data").string() +
          "\" HOME=\"" + (dir / "blocker").string() + "\"");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(lines(r.out, "documents:"), 1) << r.out;
  EXPECT_EQ(lines(r.out, "without saving"), 1) << r.out;
  EXPECT_EQ(lines(r.out, "--docs"), 1) << r.out;
  EXPECT_TRUE(fs::is_empty(dir / "work"));  // nothing where the game was started
  EXPECT_EQ(e2e::readFile(dir / "blocker"), "a file where a folder would go");
  auto d = nlohmann::json::parse(e2e::readFile(dir / "dump.json"));
  EXPECT_EQ(d["rating"], 2);  // what this run counted still counts in it
  EXPECT_EQ(d["store"]["showAdNum"], 6);
}

TEST_F(DocumentsFolder, GamesSharingOneFolderNeverTearAFile) {
  constexpr int kGames = 3, kVisits = 30;
  const fs::path docs = dir / "docs";
  std::string all;
  for (int g = 0; g < kGames; ++g) {
    const fs::path game = dir / ("game" + std::to_string(g));
    fs::create_directory(game);
    std::ofstream(game / "script.txt") << setupTwoVisits(kVisits, (game / "dump.json").string());
    all += "(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 60 \"" +
           std::string(PLINKAROO_BINARY) + "\" --headless --scene level1 --probe 127.0.0.1:9 --docs \"" +
           docs.string() + "\" --script \"" + (game / "script.txt").string() + "\" > \"" +
           (game / "out.txt").string() + "\" 2>&1 < /dev/null; echo $? > \"" + (game / "code.txt").string() +
           "\") & ";
  }
  std::atomic<bool> done{false};
  std::thread games([&] {
    std::system(("bash -c '" + all + "wait'").c_str());
    done = true;
  });
  // Whatever moment the files are read at, each holds one whole save.
  int reads = 0, torn = 0;
  std::string tornSeen;
  while (!done) {
    for (const char* name : {"store.json", "appRate.txt"}) {
      if (!fs::exists(docs / name)) continue;
      std::string content = e2e::readFile(docs / name);
      ++reads;
      bool whole = name[0] == 's'
                       ? nlohmann::json::parse(content, nullptr, false).is_object()
                       : !content.empty() && content.find_first_not_of("0123456789") == std::string::npos;
      if (!whole) {
        ++torn;
        tornSeen = name + std::string(": ") + content;
      }
    }
  }
  games.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << tornSeen;
  for (int g = 0; g < kGames; ++g) {
    const fs::path game = dir / ("game" + std::to_string(g));
    EXPECT_EQ(e2e::readFile(game / "code.txt"), "0\n") << e2e::readFile(game / "out.txt");
    EXPECT_EQ(lines(e2e::readFile(game / "out.txt"), "documents:"), 0) << e2e::readFile(game / "out.txt");
    // Each game counted on from the newest count it read, which is never below its own.
    auto d = nlohmann::json::parse(e2e::readFile(game / "dump.json"), nullptr, false);
    EXPECT_GE(d["rating"].get<int>(), kVisits);
  }
  int final = std::stoi(e2e::readFile(docs / "appRate.txt"));
  EXPECT_GE(final, kVisits);
  EXPECT_LE(final, kGames * kVisits);
  for (auto& e : fs::directory_iterator(docs)) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "store.json" || name == "appRate.txt") << name;
  }
}

}  // namespace
