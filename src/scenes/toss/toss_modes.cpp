// The table of the eight toss modes.
#include "scenes/toss/toss_modes.h"

#include "scenes/toss/balloon_toss.h"
#include "scenes/toss/barrel_shot.h"
#include "scenes/toss/bomb_toss.h"
#include "scenes/toss/can_toss.h"
#include "scenes/toss/counted_toss.h"

namespace toss {

// The table is filled once, by a lambda run on the first call, and registration walks it to give
// the scene manager one factory per mode. The counted modes come from their own table, so a new
// count there becomes a mode here.
const std::vector<TossModeEntry>& tossModes() {
  static const std::vector<TossModeEntry> table = [] {
    std::vector<TossModeEntry> t;
    t.push_back({kCanTossScene, makeCanToss});
    for (const auto& c : countedTosses()) {
      // This points into the static table of counted tosses, so it is still good when the factory
      // runs later.
      const CountedToss* toss = &c;
      t.push_back(
          {c.scene, [toss](range::RangeContext ctx) { return makeCountedToss(*toss, std::move(ctx)); }});
    }
    t.push_back({kBombTossScene, makeBombToss});
    t.push_back({kBalloonTossScene, makeBalloonToss});
    t.push_back({kBarrelShotScene, makeBarrelShot});
    return t;
  }();
  return table;
}

void registerTossModes(eng::SceneManager& scenes, range::RangeContext ctx) {
  for (const auto& m : tossModes()) {
    auto make = m.make;
    // The closure holds its own copies of the factory and the context.
    scenes.add(m.name, [make, ctx] { return make(ctx); });
  }
}

}  // namespace toss
