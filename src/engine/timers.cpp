// Timer queue: due-order firing on frame boundaries.
#include "timers.h"

#include <algorithm>

namespace eng {

// Keeps timers in an unsorted list and fires the due ones when runDue() is given the frame time.
// New due times count from now_, which runDue() and setNow() set. Callbacks may add or cancel
// timers, so runDue() first collects the due ids and then looks each one up again before firing
// it.
TimerHandle TimerQueue::add(double delayMs, double periodMs, int times, Fn fn) {
  uint64_t id = nextId_++;
  timers_.push_back(
      {id, now_ + std::max(0.0, delayMs), std::max(1.0, periodMs), times, 0, std::move(fn), nextSeq_++});
  return TimerHandle(self_, id);
}

TimerHandle TimerQueue::after(double delayMs, Fn fn) { return add(delayMs, delayMs, 1, std::move(fn)); }

TimerHandle TimerQueue::after(double delayMs, std::function<void()> fn) {
  return add(delayMs, delayMs, 1, [f = std::move(fn)](int) { f(); });
}

TimerHandle TimerQueue::every(double periodMs, int times, Fn fn) {
  // A negative count becomes 0, which means endless.
  return add(periodMs, periodMs, std::max(0, times), std::move(fn));
}

void TimerQueue::cancel(uint64_t id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool TimerQueue::active(uint64_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

size_t TimerQueue::pendingCount() const { return timers_.size(); }

void TimerQueue::runDue(double nowMs) {
  now_ = nowMs;
  // Take the batch that is due now, in due order; timers added by callbacks wait.
  std::vector<uint64_t> ids;
  {
    std::vector<const Timer*> due;
    for (auto& t : timers_)
      if (t.due <= nowMs + kClockToleranceMs) due.push_back(&t);
    // Timers due at the same time fire in the order of seq, which a repeating timer renews at each
    // firing.
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
      return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (auto* t : due) ids.push_back(t->id);
  }
  for (uint64_t id : ids) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    int count = ++it->fired;
    bool last = it->remaining != 0 && count >= it->remaining;
    // Copied, with the bookkeeping finished before the call, because the callback may change
    // timers_ and invalidate the iterator.
    Fn fn = it->fn;
    if (last) {
      timers_.erase(it);
    } else {
      it->due += it->period;
      // With period 100, due 100 and now 350, due becomes 200, still past, so it moves to 450 and
      // the missed firings are dropped.
      if (it->due <= nowMs + kClockToleranceMs) it->due = nowMs + it->period;
      it->seq = nextSeq_++;
    }
    fn(count);
  }
}

}  // namespace eng
