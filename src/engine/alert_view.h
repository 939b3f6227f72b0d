// Draws the topmost alert as a modal dialog in the engine's overlay layer and
// turns clicks on its buttons into answers.
#pragma once

#include <cstdint>

#include "display.h"
#include "listeners.h"

namespace eng {

class Engine;

class AlertView {
 public:
  explicit AlertView(Engine& engine);
  // Rebuilds the dialog when the topmost alert changed; called once a frame.
  void sync();

 private:
  void build();
  Engine& engine_;
  uint64_t shownId_ = 0;
  GroupPtr group_;
  ListenerHandle backKey_;
};

}  // namespace eng
