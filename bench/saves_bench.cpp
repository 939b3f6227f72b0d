// What the saves of one frame cost the frame in a window run: the store and the
// rating counter saved each frame at 60 Hz, with the flush and the rename on the
// documents folder's writer thread. Beside it, the plain way a game without the
// engine would save safely, every save on the frame's thread: write a temporary
// file, fsync it, rename it over the file, fsync the folder.
//
// The folder is made beside this program (on the build's disk, not a tmpfs) and
// removed at the end. Blocks of frames alternate between the two.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/background.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 6, kFramesPerBlock = 50;
constexpr auto kFrame = std::chrono::microseconds(16667);

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

std::string storeContent(int frame) {
  return R"({"adCount":)" + std::to_string(frame % 7) + R"(,"showAdNum":6,"frame":)" + std::to_string(frame) +
         "}";
}

// The plain safe save: nothing of it returns before it is on the disk.
bool plainSave(const std::string& dir, const std::string& name, const std::string& content) {
  const std::string file = dir + "/" + name, tmp = file + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) return false;
  int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  ok = ::fsync(folder) == 0;
  ::close(folder);
  return ok;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
  eng::console().setEcho(false);
  fs::path top =
      fs::read_symlink("/proc/self/exe").parent_path() / ("saves-bench-" + std::to_string(::getpid()));
  fs::remove_all(top);
  const std::string oursDir = (top / "ours").string(), plainDir = (top / "plain").string();
  fs::create_directories(oursDir);
  fs::create_directories(plainDir);

  std::vector<double> ours, plain;
  int frame = 0, failed = 0;
  {
    eng::BackgroundWork work;
    eng::Documents docs(oursDir, "bench", "saves");
    docs.writeInBackground(work);
    auto run = [&](const std::function<bool(const std::string&, const std::string&)>& save,
                   std::vector<double>& times) {
      for (int i = 0; i < kFramesPerBlock; ++i, ++frame) {
        auto start = Clock::now();
        bool ok = save("store.json", storeContent(frame));
        ok = save("appRate.txt", std::to_string(frame)) && ok;
        auto end = Clock::now();
        failed += ok ? 0 : 1;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        std::this_thread::sleep_until(start + kFrame);
      }
    };
    auto oursSave = [&docs](const std::string& n, const std::string& c) { return docs.write(n, c); };
    auto plainSaveHere = [&plainDir](const std::string& n, const std::string& c) {
      return plainSave(plainDir, n, c);
    };
    for (int b = 0; b < kBlocks; ++b) {
      if (b % 2 == 0) {
        run(oursSave, ours);
        run(plainSaveHere, plain);
      } else {
        run(plainSaveHere, plain);
        run(oursSave, ours);
      }
    }
    docs.finishWrites();
    if (!docs.read("appRate.txt") || readAll(fs::path(oursDir) / "appRate.txt") != *docs.read("appRate.txt"))
      ++failed;
  }
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(oursDir)) left.push_back(e.path().filename().string());
  fs::remove_all(top);

  double o50 = percentile(ours, 50), o99 = percentile(ours, 99), oMax = percentile(ours, 100);
  double p50 = percentile(plain, 50), p99 = percentile(plain, 99), pMax = percentile(plain, 100);
  std::printf("saves: %zu frames each of two saves (store.json, appRate.txt) at 60 Hz, in blocks of %d\n",
              ours.size(), kFramesPerBlock);
  std::printf("  documents folder, writer thread   p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", o50, o99, oMax);
  std::printf("  write, fsync, rename, fsync folder p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", p50, p99, pMax);
  std::printf("  files left in the folder at the end: %zu (%s)\n", left.size(),
              left.size() == 2 ? "the two" : "!");
  if (failed > 0 || left.size() != 2) {
    std::printf("saves: %d saves failed or were not on the disk at the end\n", failed);
    return 1;
  }
  std::printf(
      "saves, one frame's two saves p99: ours %.3f ms, baseline %.3f ms (write, fsync, rename, fsync the "
      "folder), ratio %.3f (target: ours at most 1 ms)\n",
      o99, p99, p99 > 0 ? o99 / p99 : 0.0);
  std::printf("saves, one frame's two saves p50: ours %.3f ms, baseline %.3f ms, ratio %.3f\n", o50, p50,
              p50 > 0 ? o50 / p50 : 0.0);
  return 0;
}
