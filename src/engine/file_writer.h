// Runs the slow part of each save (flushing to the disk, renaming) on a thread of
// its own, so that a slow disk never holds up a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "background.h"

namespace eng {

// A queue of file names and one step that finishes the save of a name. Until
// useThreads() the step runs where a name is queued. After it, a thread runs the
// steps, one name at a time, while the engine allows threads; the thread runs
// only while there is work, and finish() waits until it has ended. While no
// thread may run, or none can be made, the step runs where the name is queued.
//
// Whatever a step throws is caught and kept as its failure, like a failure it
// returns; the owner takes the failures and logs them from its own thread (the
// console is not for other threads).
class FileWriter {
 public:
  // Finishes the save of one file; returns the log line of a failure, or "".
  using Step = std::function<std::string(const std::string& name)>;
  // Starts a thread running the function (std::thread's constructor by default).
  using ThreadMaker = std::function<std::thread(std::function<void()>)>;

  struct Failure {
    std::string name;  // empty when no file's save failed (no thread could be made)
    std::string line;
  };

  explicit FileWriter(Step step) : step_(std::move(step)) {}
  // Waits for everything queued.
  ~FileWriter() { finish(); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // From now on steps go to a thread while `work` allows threads. `work` must
  // outlast every queue() call.
  void useThreads(const BackgroundWork& work, ThreadMaker makeThread = {});
  // A name already waiting keeps one place, at the end. True when the step ran
  // here, before the call returned.
  bool queue(const std::string& name);
  // Runs the step for the name on the calling thread.
  void run(const std::string& name);
  // Waits until every queued name is done and the thread has ended.
  void finish();
  std::vector<Failure> takeFailures();

 private:
  void work();
  void runStep(const std::string& name);

  Step step_;
  const BackgroundWork* background_ = nullptr;
  ThreadMaker makeThread_;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::string> queued_;
  std::vector<Failure> failures_;
  bool running_ = false;
  bool threadFailed_ = false;  // the last try to make a thread failed (logged once)
  std::thread thread_;
};

}  // namespace eng
