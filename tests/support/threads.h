// The threads of this process, as the kernel lists them.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace testing_app {

inline size_t threadsOfThisProcess() {
  size_t n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
    ++n;
  return n;
}

// The calling thread's id in the kernel's list.
inline pid_t threadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

inline bool threadListed(pid_t tid) {
  std::error_code ec;
  return std::filesystem::exists("/proc/self/task/" + std::to_string(tid), ec);
}

// A thread that was just joined can stay in the kernel's list for a moment while
// the kernel finishes with it: these wait a while (five seconds at the most) for
// the list to come down before they answer. A thread still running stays, and the
// answer says so.
inline size_t threadsOnceAtMost(size_t atMost) {
  size_t n = threadsOfThisProcess();
  for (int i = 0; i < 5000 && n > atMost; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = threadsOfThisProcess();
  }
  return n;
}

inline bool threadGone(pid_t tid) {
  for (int i = 0; i < 5000 && threadListed(tid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !threadListed(tid);
}

}  // namespace testing_app
