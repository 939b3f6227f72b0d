// The Android back key: asks with the EXIT alert before the app exits.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace app {

class BackKey {
 public:
  // Installs the handler for every key event of the run.
  explicit BackKey(eng::Engine& engine);

  // Nothing in the game sets it; while true the back key is left alone.
  bool adActive = false;
  // True from the moment the EXIT alert opens until it is answered "NO" or cancelled.
  bool backButtonActive = false;

 private:
  bool onKey(const eng::KeyEvent& ev);
  void onAnswer(const eng::AlertEvent& ev);

  eng::Engine& engine_;
  uint64_t alert_ = 0;
  eng::ListenerHandle listener_;
};

}  // namespace app
