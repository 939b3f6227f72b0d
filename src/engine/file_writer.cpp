// The background file writer.
#include "file_writer.h"

#include <algorithm>
#include <system_error>

#include "log.h"

namespace eng {

void FileWriter::queue(const std::string& name, std::string content) {
  std::unique_lock lock(mutex_);
  std::erase_if(queued_, [&name](const auto& q) { return q.first == name; });
  queued_.emplace_back(name, std::move(content));
  if (running_) return;
  // The last thread has said it is done; it only has to return.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  try {
    thread_ = std::thread([this] { work(); });
  } catch (const std::system_error&) {
    lock.unlock();
    work();  // no thread to be had: write here rather than not at all
  }
}

std::optional<std::string> FileWriter::pending(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (auto it = queued_.rbegin(); it != queued_.rend(); ++it)
    if (it->first == name) return it->second;
  if (writing_ && writing_->first == name) return writing_->second;
  return std::nullopt;
}

void FileWriter::work() {
  std::unique_lock lock(mutex_);
  while (!queued_.empty()) {
    writing_ = std::move(queued_.front());
    queued_.pop_front();
    lock.unlock();
    // Only this thread changes writing_, so it is read here without the lock.
    std::string failure = step_(writing_->first, writing_->second);
    lock.lock();
    if (!failure.empty()) failures_.push_back(std::move(failure));
    writing_.reset();
  }
  running_ = false;
  idle_.notify_all();
}

void FileWriter::finish() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
  }
  if (thread_.joinable()) thread_.join();
  report();
}

void FileWriter::report() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(failures_);
  }
  for (const auto& l : lines) console().line(l);
}

}  // namespace eng
