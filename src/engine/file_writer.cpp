// The saves' background thread.
#include "file_writer.h"

#include <algorithm>
#include <exception>

namespace eng {

void FileWriter::useThreads(const BackgroundWork& work, ThreadMaker makeThread) {
  finish();
  std::lock_guard lock(mutex_);
  background_ = &work;
  makeThread_ = makeThread ? std::move(makeThread)
                           : [](std::function<void()> body) { return std::thread(std::move(body)); };
}

void FileWriter::runStep(const std::string& name) {
  std::string failure;
  try {
    failure = step_(name);
  } catch (const std::exception& e) {
    failure = "documents: cannot save " + name + " (" + e.what() + ")";
  } catch (...) {
    failure = "documents: cannot save " + name + " (unknown error)";
  }
  if (failure.empty()) return;
  std::lock_guard lock(mutex_);
  failures_.push_back({name, std::move(failure)});
}

void FileWriter::run(const std::string& name) { runStep(name); }

bool FileWriter::queue(const std::string& name) {
  std::unique_lock lock(mutex_);
  if (!background_ || !background_->threadsAllowed()) {
    lock.unlock();
    runStep(name);
    return true;
  }
  std::erase(queued_, name);
  queued_.push_back(name);
  if (running_) return false;
  // The last thread has said it is done; it only has to return.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  std::string why;
  try {
    thread_ = makeThread_([this] {
      try {
        work();
      } catch (...) {
        // Only the queue's own lock can throw here; work() has already given up
        // its claim to run.
      }
    });
    threadFailed_ = false;
    return false;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "unknown error";
  }
  if (!threadFailed_)
    failures_.push_back({{}, "documents: no thread for saving (" + why + "); saving on the game's thread"});
  threadFailed_ = true;
  lock.unlock();
  work();  // no thread to be had: here rather than not at all
  return true;
}

void FileWriter::work() {
  // However this ends, nobody waits for it any longer.
  struct Done {
    FileWriter& writer;
    ~Done() {
      std::lock_guard lock(writer.mutex_);
      writer.running_ = false;
      writer.idle_.notify_all();
    }
  } done{*this};
  std::unique_lock lock(mutex_);
  while (!queued_.empty()) {
    std::string name = std::move(queued_.front());
    queued_.pop_front();
    lock.unlock();
    runStep(name);
    lock.lock();
  }
}

void FileWriter::finish() {
  std::thread ended;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
    ended = std::move(thread_);
  }
  if (ended.joinable()) ended.join();
}

std::vector<FileWriter::Failure> FileWriter::takeFailures() {
  std::lock_guard lock(mutex_);
  std::vector<Failure> taken;
  taken.swap(failures_);
  return taken;
}

}  // namespace eng
