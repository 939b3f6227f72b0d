// One-shot, counted and endless timers on the engine clock. Timers fire on frame
// boundaries in the order they fall due; one cancelled from any callback (its own
// included) does not fire again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "owned_handle.h"

namespace eng {

// Frame times step by 1000/60 ms and carry its rounding: a time due within this
// much of a frame's time is reached in that frame.
inline constexpr double kClockToleranceMs = 1e-6;

class TimerQueue;

// Owns a timer: dropping the handle cancels it; detach() lets it run on its own.
// Cancelling a timer that has made all its firings does nothing.
class TimerHandle : public OwnedHandle<TimerQueue> {
 public:
  using OwnedHandle::OwnedHandle;
  bool pending() const { return active(); }
};

class TimerQueue {
 public:
  // count is the 1-based number of the firing.
  using Fn = std::function<void(int count)>;

  TimerQueue() : self_(std::make_shared<TimerQueue*>(this)) {}
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // Fires once after delayMs.
  TimerHandle after(double delayMs, Fn fn);
  TimerHandle after(double delayMs, std::function<void()> fn);
  // Fires `times` times, periodMs apart; times 0 means without end.
  TimerHandle every(double periodMs, int times, Fn fn);

  void cancel(uint64_t id);
  bool active(uint64_t id) const;
  size_t pendingCount() const;

  // Fires everything due at or before nowMs (within kClockToleranceMs), in due
  // order; a repeating timer fires at most once per call, so a long stall does
  // not turn into a burst.
  void runDue(double nowMs);
  double now() const { return now_; }
  void setNow(double nowMs) { now_ = nowMs; }

 private:
  struct Timer {
    uint64_t id;
    double due;
    double period;
    int remaining;  // 0 = endless
    int fired;
    Fn fn;
    uint64_t seq;
  };
  TimerHandle add(double delayMs, double periodMs, int times, Fn fn);
  std::vector<Timer> timers_;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  double now_ = 0;
  std::shared_ptr<TimerQueue*> self_;
};

}  // namespace eng
