// The table of play scenes.
#include "scenes/play_scenes.h"

#include "scenes/range/can_setups.h"
#include "scenes/setups/setup10.h"
#include "scenes/setups/setup13.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/setup15.h"
#include "scenes/setups/setup16.h"
#include "scenes/setups/setup9.h"
#include "scenes/setups/setups_11_12.h"
#include "scenes/toss/balloon_toss.h"
#include "scenes/toss/barrel_shot.h"
#include "scenes/toss/bomb_toss.h"
#include "scenes/toss/can_toss.h"
#include "scenes/toss/counted_toss.h"

namespace play {

namespace {

PlaySceneFactory canSetup(int number) {
  const range::CanSetup* setup = range::findCanSetup(number);
  return [setup](range::RangeContext ctx) { return range::makeCanSetupScene(*setup, std::move(ctx)); };
}

PlaySceneFactory blastSetup(int number) {
  const setups::BlastSetup* setup = setups::findBlastSetup(number);
  return [setup](range::RangeContext ctx) { return setups::makeBlastSetupScene(*setup, std::move(ctx)); };
}

PlaySceneFactory countedToss(int cans) {
  const toss::CountedToss* counted = toss::findCountedToss(cans);
  return [counted](range::RangeContext ctx) { return toss::makeCountedToss(*counted, std::move(ctx)); };
}

}  // namespace

const std::vector<PlayScene>& playScenes() {
  static const std::vector<PlayScene> table = {
      {"level1", "loadlevel1", {"setup1ButtonID", "Setup 1", 260, 80}, canSetup(1)},
      {"level2", "loadlevel2", {"setup2ButtonID", "Setup 2", 450, 80}, canSetup(2)},
      {"level3", "loadlevel3", {"setup3ButtonID", "Setup 3", 640, 80}, canSetup(3)},
      {"level4", "loadlevel4", {"setup4ButtonID", "Setup 4", 830, 80}, canSetup(4)},
      {"level5", "loadlevel5", {"setup5ButtonID", "Setup 5", 260, 140}, canSetup(5)},
      {"level6", "loadlevel6", {"setup6ButtonID", "Setup 6", 450, 140}, canSetup(6)},
      {"level7", "loadlevel7", {"setup7ButtonID", "Setup 7", 640, 140}, canSetup(7)},
      {"level8", "loadlevel8", {"setup8ButtonID", "Setup 8", 830, 140}, canSetup(8)},
      {"level9", "loadlevel9", {"setup9ButtonID", "Setup 9", 260, 200}, setups::makeSetup9},
      {"level10", "loadlevel10", {"setup10ButtonID", "Setup 10", 450, 200}, setups::makeSetup10},
      {"level11", "loadlevel11", {"setup11ButtonID", "Setup 11", 640, 200}, blastSetup(11)},
      {"level12", "loadlevel12", {"setup12ButtonID", "Setup 12", 830, 200}, blastSetup(12)},
      {"level13", "loadlevel13", {"setup13ButtonID", "Setup 13", 260, 260}, setups::makeSetup13},
      {"level14", "loadlevel14", {"setup14ButtonID", "Setup 14", 450, 260}, setups::makeSetup14},
      {"level15", "loadlevel15", {"setup15ButtonID", "Setup 15", 640, 260}, setups::makeSetup15},
      {"level16", "loadlevel16", {"setup16ButtonID", "Setup 16", 830, 260}, setups::makeSetup16},
      {"level1-can-toss",
       "loadlevel1-can-toss",
       {"setup1bButtonID", "Can Toss", 260, 360},
       toss::makeCanToss},
      {"level1-bomb-toss",
       "loadlevel1-bomb-toss",
       {"setup1cButtonID", "Bomb Toss", 450, 360},
       toss::makeBombToss},
      {"level1-balloon-toss",
       "loadlevel1-balloon-toss",
       {"setup1dButtonID", "Balloon Toss", 640, 360},
       toss::makeBalloonToss},
      {"level1-barrel",
       "loadlevel1-barrel",
       {"setup1eeButtonID", "Barrel Shot", 830, 360},
       toss::makeBarrelShot},
      {"level1-toss25", "loadlevel1-toss25", {"setup1eButtonID", "Toss 25", 260, 420}, countedToss(25)},
      {"level1-toss50", "loadlevel1-toss50", {"setup1fButtonID", "Toss 50", 450, 420}, countedToss(50)},
      {"level1-toss75", "loadlevel1-toss75", {"setup1gButtonID", "Toss 75", 640, 420}, countedToss(75)},
      {"level1-toss100", "loadlevel1-toss100", {"setup1hButtonID", "Toss 100", 830, 420}, countedToss(100)},
  };
  return table;
}

void addPlayScenes(eng::SceneManager& scenes, const range::RangeContext& ctx) {
  for (const auto& row : playScenes()) scenes.add(row.name, [ctx, make = row.make] { return make(ctx); });
}

}  // namespace play
