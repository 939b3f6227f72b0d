// Writes whole files on a thread of its own, so that a slow disk never holds up a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

// Files are written one at a time, in the order they were last queued; content
// queued for a file replaces whatever older content of it still waits. The thread
// runs only while there is work, and finish() waits until it has ended, so that
// none of ours runs while a library forks. A failed write is kept as its log line
// until the owner's thread reports it: the console is not for other threads.
class FileWriter {
 public:
  // Writes one file whole; returns the log line of a failure, or "" when it worked.
  using Step = std::function<std::string(const std::string& name, const std::string& content)>;

  explicit FileWriter(Step step) : step_(std::move(step)) {}
  // Waits for everything queued.
  ~FileWriter() { finish(); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void queue(const std::string& name, std::string content);
  // The content queued or being written for the file, newest first.
  std::optional<std::string> pending(const std::string& name) const;
  // Waits until every queued file is written and the thread has ended, then reports.
  void finish();
  // Logs the failed writes found so far; call it from the thread that owns the console.
  void report();

 private:
  void work();

  Step step_;
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::pair<std::string, std::string>> queued_;
  std::optional<std::pair<std::string, std::string>> writing_;
  std::vector<std::string> failures_;
  bool running_ = false;
  std::thread thread_;
};

}  // namespace eng
