// Tween updates: linear interpolation from the values at the start.
#include "tweens.h"

#include <algorithm>

#include "timers.h"

namespace eng {

// Moves display-object properties over time. to() queues a tween, and update() reads its start
// values once the delay is over, writes the interpolated values through field(), drops finished
// tweens and then runs their callbacks. The indexes here must follow the order of the targets
// array in update().
double* TweenSet::field(DisplayObject& o, int which) {
  switch (which) {
    case 0:
      return &o.x;
    case 1:
      return &o.y;
    case 2:
      return &o.alpha;
    case 3:
      return &o.xScale;
    case 4:
      return &o.yScale;
    default:
      return &o.rotation;
  }
}

TweenHandle TweenSet::to(const DisplayPtr& obj, TweenSpec spec) {
  // The delay counts from now_, the time last given to update() or setNow(): at 1000 with a delay
  // of 200, the tween starts at 1200.
  Tween t{nextId_++, obj, now_ + spec.delayMs, std::max(0.0, spec.timeMs), {}, spec.onComplete, false, spec};
  tweens_.push_back(std::move(t));
  return TweenHandle(self_, tweens_.back().id);
}

void TweenSet::cancel(uint64_t id) {
  std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

bool TweenSet::active(uint64_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

void TweenSet::update(double nowMs) {
  now_ = nowMs;
  std::vector<std::function<void()>> done;
  for (auto& t : tweens_) {
    auto obj = t.obj.lock();
    if (!obj || obj->removed()) {
      t.time = -1;  // drop silently: its object is gone
      continue;
    }
    // The frame clock's rounding can put a frame a hair before a time it meets
    // exactly: tweens take the timers' tolerance, so they begin and end in the
    // frame that timers would.
    if (nowMs + kClockToleranceMs < t.start) continue;
    if (!t.begun) {
      // Start values are taken when the tween begins (after its delay).
      const std::optional<double>* targets[] = {&t.spec.x,      &t.spec.y,      &t.spec.alpha,
                                                &t.spec.xScale, &t.spec.yScale, &t.spec.rotation};
      for (int i = 0; i < 6; ++i)
        if (*targets[i]) t.props.push_back({i, {*field(*obj, i), **targets[i]}});
      t.begun = true;
    }
    bool ends = nowMs + kClockToleranceMs >= t.start + t.time;
    double f = ends ? 1.0 : std::max(0.0, (nowMs - t.start) / t.time);
    // At the end each value is its target exactly, not from + (to - from) * 1.
    for (auto& [which, ft] : t.props)
      *field(*obj, which) = ends ? ft.second : ft.first + (ft.second - ft.first) * f;
    if (ends) {
      if (t.onComplete) done.push_back(t.onComplete);
      t.time = -1;
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.time < 0; });
  for (auto& fn : done) fn();
}

}  // namespace eng
