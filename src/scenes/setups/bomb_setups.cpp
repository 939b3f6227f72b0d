// The bomb setups' scene table.
#include "scenes/setups/bomb_setups.h"

#include "scenes/setups/setup10.h"
#include "scenes/setups/setups_11_12.h"

namespace setups {

// Builds the table of scene factories once, on first use, and registers each with a copy of ctx.
const SceneTable& bombSetupScenes() {
  static const SceneTable table = [] {
    SceneTable t;
    t.emplace_back(kSetup10Scene, makeSetup10Scene);
    for (const auto& s : blastSetups()) {
      // The factory keeps this address, so the entries of blastSetups() must stay in place as long
      // as the table.
      const BlastSetup* setup = &s;
      t.emplace_back(
          s.scene, [setup](range::RangeContext ctx) { return makeBlastSetupScene(*setup, std::move(ctx)); });
    }
    return t;
  }();
  return table;
}

void registerBombSetups(eng::SceneManager& scenes, const range::RangeContext& ctx) {
  for (const auto& [name, make] : bombSetupScenes())
    scenes.add(name, [ctx, make = make] { return make(ctx); });
}

}  // namespace setups
