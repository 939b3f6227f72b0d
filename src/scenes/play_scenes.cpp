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
      {"level1",
       "loadlevel1",
       {"setup1ButtonID", "Setup 1", 260, 80},
       canSetup(1),
       {"soda_can.png", "stand-1.png"}},
      {"level2",
       "loadlevel2",
       {"setup2ButtonID", "Setup 2", 450, 80},
       canSetup(2),
       {"soda_can.png", "stand-3.png"}},
      {"level3",
       "loadlevel3",
       {"setup3ButtonID", "Setup 3", 640, 80},
       canSetup(3),
       {"soda_can.png", "stand-1.png"}},
      {"level4",
       "loadlevel4",
       {"setup4ButtonID", "Setup 4", 830, 80},
       canSetup(4),
       {"soda_can.png", "stand-1.png"}},
      {"level5",
       "loadlevel5",
       {"setup5ButtonID", "Setup 5", 260, 140},
       canSetup(5),
       {"soda_can.png", "stand-1.png"}},
      {"level6",
       "loadlevel6",
       {"setup6ButtonID", "Setup 6", 450, 140},
       canSetup(6),
       {"soda_can.png", "stand-2.png"}},
      {"level7",
       "loadlevel7",
       {"setup7ButtonID", "Setup 7", 640, 140},
       canSetup(7),
       {"soda_can.png", "stand-2.png"}},
      {"level8",
       "loadlevel8",
       {"setup8ButtonID", "Setup 8", 830, 140},
       canSetup(8),
       {"soda_can.png", "stand-2.png", "stand-3.png"}},
      {"level9",
       "loadlevel9",
       {"setup9ButtonID", "Setup 9", 260, 200},
       setups::makeSetup9,
       {"steering-1.png", "steering-2.png"}},
      {"level10",
       "loadlevel10",
       {"setup10ButtonID", "Setup 10", 450, 200},
       setups::makeSetup10,
       {"bomb.png", "stand-2.png", "stand-3.png"}},
      {"level11",
       "loadlevel11",
       {"setup11ButtonID", "Setup 11", 640, 200},
       blastSetup(11),
       {"bomb.png", "soda_can.png", "stand-1.png"}},
      {"level12",
       "loadlevel12",
       {"setup12ButtonID", "Setup 12", 830, 200},
       blastSetup(12),
       {"bomb.png", "soda_can.png", "stand-1.png"}},
      {"level13",
       "loadlevel13",
       {"setup13ButtonID", "Setup 13", 260, 260},
       setups::makeSetup13,
       {"half-dollar2.png", "link.png"}},
      {"level14",
       "loadlevel14",
       {"setup14ButtonID", "Setup 14", 450, 260},
       setups::makeSetup14,
       {"balloon.png"}},
      {"level15",
       "loadlevel15",
       {"setup15ButtonID", "Setup 15", 640, 260},
       setups::makeSetup15,
       {"balloon.png"}},
      {"level16",
       "loadlevel16",
       {"setup16ButtonID", "Setup 16", 830, 260},
       setups::makeSetup16,
       {"balloon.png", "bomb.png"}},
      {"level1-can-toss",
       "loadlevel1-can-toss",
       {"setup1bButtonID", "Can Toss", 260, 360},
       toss::makeCanToss,
       {}},
      {"level1-bomb-toss",
       "loadlevel1-bomb-toss",
       {"setup1cButtonID", "Bomb Toss", 450, 360},
       toss::makeBombToss,
       {}},
      {"level1-balloon-toss",
       "loadlevel1-balloon-toss",
       {"setup1dButtonID", "Balloon Toss", 640, 360},
       toss::makeBalloonToss,
       {}},
      {"level1-barrel",
       "loadlevel1-barrel",
       {"setup1eeButtonID", "Barrel Shot", 830, 360},
       toss::makeBarrelShot,
       {"barrel-back.png", "barrel-front.png", "soda_can.png", "stand-1.png"}},
      {"level1-toss25", "loadlevel1-toss25", {"setup1eButtonID", "Toss 25", 260, 420}, countedToss(25), {}},
      {"level1-toss50", "loadlevel1-toss50", {"setup1fButtonID", "Toss 50", 450, 420}, countedToss(50), {}},
      {"level1-toss75", "loadlevel1-toss75", {"setup1gButtonID", "Toss 75", 640, 420}, countedToss(75), {}},
      {"level1-toss100",
       "loadlevel1-toss100",
       {"setup1hButtonID", "Toss 100", 830, 420},
       countedToss(100),
       {}},
  };
  return table;
}

const PlayScene* findPlayScene(const std::string& name) {
  for (const auto& row : playScenes())
    if (name == row.name) return &row;
  return nullptr;
}

std::vector<std::string> sceneImages(const PlayScene& row) {
  // The range frame, its tab menu and the shot's effects.
  std::vector<std::string> files = {"bricks.png",
                                    "ends-1.png",
                                    "gun.png",
                                    "glock_upper.png",
                                    "tab1.png",
                                    "tab-menu.png",
                                    "button1-up.png",
                                    "button1-press.png",
                                    "more-game-button-up.png",
                                    "more-game-button-press.png",
                                    "glock_fire.png",
                                    "glock_shell.png",
                                    "glock_bullet1.png",
                                    "smoke.png"};
  files.insert(files.end(), row.images.begin(), row.images.end());
  return files;
}

void addPlayScenes(eng::SceneManager& scenes, const range::RangeContext& ctx) {
  for (const auto& row : playScenes()) scenes.add(row.name, [ctx, make = row.make] { return make(ctx); });
}

}  // namespace play
