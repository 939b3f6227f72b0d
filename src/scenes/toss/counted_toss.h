// The counted tosses (Toss 25, 50, 75 and 100): a fixed number of cans, with the
// bullets fired and the hits on thrown cans shown at the top of the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "scenes/range/range_scene.h"
#include "scenes/toss/toss_launcher.h"

namespace toss {

inline constexpr const char* kShotPrefix = "BULLETS USED: ";
inline constexpr const char* kHitPrefix = "CANS HIT: ";

// The two counts of one entry and the labels that show them.
struct TossCounters {
  int shots = 0;
  int hits = 0;
  std::shared_ptr<eng::Label> shotLabel, hitLabel;

  void countShot();
  void countHit();
};

// The launcher's cans hold the counters (their hit listener), so the counters are
// shared apart from the state.
struct CountedTossState {
  std::shared_ptr<TossCounters> counters;
  TossLauncher launcher;
};

// The thrown can's hit listener: a bullet's first contact removes the bullet and
// counts one hit; the can flies on.
eng::CollisionFn hitListener(std::shared_ptr<TossCounters> counters);

// The counted toss of repeatCount cans.
std::unique_ptr<eng::Scene> makeCountedToss(int repeatCount, range::RangeContext ctx);

}  // namespace toss
