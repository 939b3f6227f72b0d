// Sprite animation playback on the engine's frame events.
#include "sprite.h"

#include <algorithm>
#include <cmath>

#include "engine.h"

namespace eng {

// Plays a list of image files by changing the inherited file on engine frame events. play() stores
// the range and start time and subscribes tick(), which derives the frame from elapsed time, so a
// late event skips ahead instead of slowing playback. Each change of frame goes through show(),
// and resetting ticker_ ends playback.
SpriteAnimation::SpriteAnimation(Engine& engine, std::vector<std::string> frames, double frameWidth,
                                 double frameHeight)
    : engine_(engine), frames_(std::move(frames)) {
  width = frameWidth;
  height = frameHeight;
  show(1);
}

// An empty list counts as one frame, because std::clamp needs its upper bound to be no less than
// its lower.
int SpriteAnimation::clampFrame(int frame) const {
  int n = std::max(1, static_cast<int>(frames_.size()));
  return std::clamp(frame, 1, n);
}

void SpriteAnimation::show(int frame) {
  current_ = clampFrame(frame);
  if (!frames_.empty()) file = frames_[static_cast<size_t>(current_ - 1)];
}

void SpriteAnimation::setFrame(int frame) {
  ticker_.reset();
  show(frame);
}

void SpriteAnimation::play(int first, int last, int times, bool removeWhenDone) {
  first_ = clampFrame(first);
  last_ = clampFrame(last);
  times_ = std::max(0, times);
  removeWhenDone_ = removeWhenDone;
  startMs_ = engine_.now();
  show(first_);
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  // Tells an object that never had a shared owner, which still ticks, from one whose owners are
  // gone.
  bool owned = !weak.expired();
  ticker_ = engine_.onFrame([this, weak, owned](const FrameEvent& ev) {
    // Hold the object while it ticks: removing itself may drop the last owner.
    std::shared_ptr<DisplayObject> keep;
    if (owned && !(keep = weak.lock())) return;
    tick(ev.timeMs);
  });
}

void SpriteAnimation::tick(double nowMs) {
  if (removed()) {
    ticker_.reset();
    return;
  }
  // Playing 5 to 3 twice gives span 3 and dir -1: steps 0 to 5 show 5, 4, 3, 5, 4, 3, and step 6
  // ends it.
  int span = std::abs(last_ - first_) + 1;
  int dir = last_ >= first_ ? 1 : -1;
  // A tiny allowance so a step that lands exactly on a frame boundary counts.
  long step = static_cast<long>(std::floor((nowMs - startMs_) / kFrameMs + 1e-9));
  if (times_ > 0 && step >= static_cast<long>(span) * times_) {
    show(last_);
    ticker_.reset();
    if (removeWhenDone_) removeSelf();
    return;
  }
  show(first_ + dir * static_cast<int>(step % span));
}

SpritePtr newSpriteAnimation(Engine& engine, Group* parent, std::vector<std::string> frames,
                             double frameWidth, double frameHeight) {
  auto s = std::make_shared<SpriteAnimation>(engine, std::move(frames), frameWidth, frameHeight);
  if (parent) parent->insert(s);
  return s;
}

}  // namespace eng
