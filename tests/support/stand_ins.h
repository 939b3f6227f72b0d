// Things that can stand where a saved file belongs and cannot be read as one, for
// any user: permission bits stop nothing when the tests run as root.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testing_app {

enum class StandIn { Directory, Fifo, DevZero, DevNull, Oversized };

inline const char* standInName(StandIn s) {
  switch (s) {
    case StandIn::Directory:
      return "directory";
    case StandIn::Fifo:
      return "fifo";
    case StandIn::DevZero:
      return "link to /dev/zero";
    case StandIn::DevNull:
      return "link to /dev/null";
    default:
      return "file over 1 MiB";
  }
}

inline constexpr StandIn kStandIns[] = {StandIn::Directory, StandIn::Fifo, StandIn::DevZero, StandIn::DevNull,
                                        StandIn::Oversized};

// A file of 1 MiB and one byte that would otherwise read fine as either file.
inline std::string oversizedContent() { return "-1" + std::string((1 << 20) - 1, ' '); }

inline void placeStandIn(const TempDir& dir, const std::string& name, StandIn s) {
  namespace fs = std::filesystem;
  switch (s) {
    case StandIn::Directory:
      fs::create_directory(dir.file(name));
      break;
    case StandIn::Fifo:
      ::mkfifo(dir.file(name).c_str(), 0644);
      break;
    case StandIn::DevZero:
      fs::create_symlink("/dev/zero", dir.file(name));
      break;
    case StandIn::DevNull:
      fs::create_symlink("/dev/null", dir.file(name));
      break;
    case StandIn::Oversized:
      dir.write(name, oversizedContent());
      break;
  }
}

// True when the stand-in is still there exactly as placed.
inline bool standInIntact(const TempDir& dir, const std::string& name, StandIn s) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = dir.file(name);
  switch (s) {
    case StandIn::Directory:
      return fs::is_directory(fs::symlink_status(p, ec));
    case StandIn::Fifo:
      return fs::is_fifo(fs::symlink_status(p, ec));
    case StandIn::DevZero:
      return fs::is_symlink(fs::symlink_status(p, ec)) && fs::read_symlink(p, ec) == "/dev/zero";
    case StandIn::DevNull:
      return fs::is_symlink(fs::symlink_status(p, ec)) && fs::read_symlink(p, ec) == "/dev/null";
    default:
      return dir.read(name) == oversizedContent();
  }
}

}  // namespace testing_app
