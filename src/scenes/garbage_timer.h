// The garbage-collection timer that the main screen and every range scene start
// first: a full collection every 5000 ms while the handle is held.
#pragma once

#include "engine/engine.h"

namespace scenes {

inline constexpr double kGarbagePeriodMs = 5000;

inline eng::TimerHandle startGarbageTimer(eng::Engine& e) {
  return e.timers().every(kGarbagePeriodMs, 0, [&e](int) { e.collectGarbage(); });
}

}  // namespace scenes
