// Property tweens (position, opacity, scale, rotation) with linear easing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display.h"
#include "owned_handle.h"

namespace eng {

struct TweenSpec {
  double timeMs = 500;
  double delayMs = 0;
  std::optional<double> x, y, alpha, xScale, yScale, rotation;
  std::function<void()> onComplete;
};

class TweenSet;

// Owns a running tween: dropping the handle cancels it where it stands.
class TweenHandle : public OwnedHandle<TweenSet> {
 public:
  using OwnedHandle::OwnedHandle;
  bool running() const { return active(); }
};

class TweenSet {
 public:
  TweenSet() : self_(std::make_shared<TweenSet*>(this)) {}
  TweenSet(const TweenSet&) = delete;
  TweenSet& operator=(const TweenSet&) = delete;

  // Start values are read when the tween begins (after its delay).
  TweenHandle to(const DisplayPtr& obj, TweenSpec spec);
  void cancel(uint64_t id);
  bool active(uint64_t id) const;
  size_t count() const { return tweens_.size(); }
  void update(double nowMs);
  void setNow(double nowMs) { now_ = nowMs; }

 private:
  struct Tween {
    uint64_t id;
    std::weak_ptr<DisplayObject> obj;
    double start, time;
    std::vector<std::pair<int, std::pair<double, double>>> props;  // (which, (from, to))
    std::function<void()> onComplete;
    bool begun;
    TweenSpec spec;
  };
  static double* field(DisplayObject& o, int which);
  std::vector<Tween> tweens_;
  uint64_t nextId_ = 1;
  double now_ = 0;
  std::shared_ptr<TweenSet*> self_;
};

}  // namespace eng
