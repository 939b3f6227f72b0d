// Setups 11 and 12: column blocks of cans on Setup 1's stand beside blast bombs,
// whose blasts throw the cans apart. One table, one build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/can_setups.h"

namespace setups {

struct StackOn {
  CanStack stack;      // a column block
  double baseTop = 0;  // the top edge it stands on (stand or bomb)
};

struct BombPlacement {
  double left = 0, top = 0;  // top-left corner
  eng::BodyType body = eng::BodyType::Static;
  std::string tag;          // name and type
  std::string explosionId;  // "explosion1" ...
};

struct BlastSetup {
  int number = 0;
  std::string standImage;
  double standLeft = 0, standTop = 0;
  std::vector<StackOn> stacks;  // built in order, after the stand
  std::vector<BombPlacement> bombs;
  BlastParams blast{};
};

const std::vector<BlastSetup>& blastSetups();
const BlastSetup* findBlastSetup(int number);

struct BlastSetupState {
  eng::SoundPtr explosionSound;
  std::vector<ExplosionPtr> explosions;  // one per bomb, in bomb order
  std::vector<eng::DisplayPtr> bombs;
  BlastBombList armed;
};

std::unique_ptr<eng::Scene> makeBlastSetupScene(const BlastSetup& setup, range::RangeContext ctx);

}  // namespace setups
