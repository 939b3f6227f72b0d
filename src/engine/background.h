// The threads an engine's services run beside the frame loop, and a scope in which
// none of them runs.
//
// A library that may fork (the sound server's start, a session bus) must not meet a
// thread of ours holding a lock: the child would hang on it. Each service that runs
// threads (the writes in the background, the image decoding, the font warm-up)
// registers how to end them. A Quiet scope ends them all, and until it goes no
// service starts a new one: work that arrives meanwhile is done on the calling
// thread.
#pragma once

#include <atomic>
#include <functional>

#include "listeners.h"

namespace eng {

class BackgroundWork {
 public:
  // Ends the service's threads, after the work they had; called on the main thread.
  using Finish = std::function<void()>;

  BackgroundWork() = default;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Dropping the handle forgets the service.
  ListenerHandle add(Finish finish) { return finishers_.add(std::move(finish)); }

  // False while a Quiet scope lasts: a service then does its work where it is asked.
  bool threadsAllowed() const { return quiet_.load() == 0; }

  // While it lasts, no thread of the services runs. Move-only; scopes may nest.
  class [[nodiscard]] Quiet {
   public:
    Quiet(Quiet&& o) noexcept : owner_(o.owner_) { o.owner_ = nullptr; }
    Quiet& operator=(Quiet&&) = delete;
    Quiet(const Quiet&) = delete;
    ~Quiet() {
      if (owner_) --owner_->quiet_;
    }

   private:
    friend class BackgroundWork;
    explicit Quiet(BackgroundWork& owner) : owner_(&owner) {}
    BackgroundWork* owner_;
  };

  // Keeps new threads from starting, then ends those that run.
  Quiet quiet() {
    ++quiet_;
    Quiet scope(*this);
    finishers_.call();
    return scope;
  }

 private:
  std::atomic<int> quiet_{0};
  ListenerList<Finish> finishers_;
};

}  // namespace eng
