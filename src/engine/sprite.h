// Frame-by-frame sprite animation: an image whose file steps through a list of
// frames on the engine clock, every frame drawn at one size centred on its position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display.h"
#include "listeners.h"

namespace eng {

class Engine;

class SpriteAnimation : public Image {
 public:
  static constexpr double kFramesPerSecond = 30;
  static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

  // Use newSpriteAnimation: playing needs the object to be owned by a shared_ptr.
  SpriteAnimation(Engine& engine, std::vector<std::string> frames, double frameWidth, double frameHeight);

  size_t frameCount() const { return frames_.size(); }
  // 1-based number of the frame on show.
  int frame() const { return current_; }
  bool playing() const { return ticker_.active(); }

  // Shows the frame and stays on it (no playing).
  void setFrame(int frame);
  void stopAt(int frame) { setFrame(frame); }
  // Plays frames first..last (either direction) `times` times, 0 meaning without end.
  // When it ends it stays on the last frame shown, removing itself only if asked.
  void play(int first, int last, int times = 1, bool removeWhenDone = false);

 private:
  void tick(double nowMs);
  int clampFrame(int frame) const;
  void show(int frame);

  Engine& engine_;
  std::vector<std::string> frames_;
  int current_ = 1;
  int first_ = 1, last_ = 1, times_ = 1;
  double startMs_ = 0;
  bool removeWhenDone_ = false;
  ListenerHandle ticker_;
};

using SpritePtr = std::shared_ptr<SpriteAnimation>;

// Makes an animation showing frame 1, centred at the parent's origin; parent may be null.
SpritePtr newSpriteAnimation(Engine& engine, Group* parent, std::vector<std::string> frames,
                             double frameWidth, double frameHeight);

}  // namespace eng
