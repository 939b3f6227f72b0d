// The table of play scenes.
#include "scenes/play_scenes.h"

#include "scenes/setups/blast_circle.h"
#include "scenes/setups/can_setups.h"
#include "scenes/setups/setup10.h"
#include "scenes/setups/setup13.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/setup15.h"
#include "scenes/setups/setup16.h"
#include "scenes/setups/setup9.h"
#include "scenes/setups/setups_11_12.h"
#include "scenes/setups/shapedefs.h"
#include "scenes/toss/balloon_toss.h"
#include "scenes/toss/barrel_shot.h"
#include "scenes/toss/bomb_toss.h"
#include "scenes/toss/can_toss.h"
#include "scenes/toss/counted_toss.h"

namespace play {

namespace {

// A scene built from a row of a layout table; no factory when there is no such row.
template <typename Layout, typename Make>
PlaySceneFactory fromLayout(const Layout* layout, Make make) {
  if (!layout) return {};
  return [layout, make](range::RangeContext ctx) { return make(*layout, std::move(ctx)); };
}

PlaySceneFactory canSetup(int number) {
  return fromLayout(setups::findCanSetup(number), setups::makeCanSetupScene);
}

PlaySceneFactory blastSetup(int number) {
  return fromLayout(setups::findBlastSetup(number), setups::makeBlastSetupScene);
}

PlaySceneFactory countedToss(int cans) {
  return [cans](range::RangeContext ctx) { return toss::makeCountedToss(cans, std::move(ctx)); };
}

}  // namespace

std::unique_ptr<eng::Scene> PlayScene::build(range::RangeContext ctx) const {
  ctx.title = title;
  ctx.tossMode = tossMode;
  return make(std::move(ctx));
}

const std::vector<PlayScene>& playScenes() {
  constexpr bool setup = false, toss = true;
  const char* const kBomb = setups::kBombImage;
  const char* const kBalloon = setups::shapedefs::kBalloonImage;
  // One row a scene, its menu button on the second line.
  // clang-format off
  static const std::vector<PlayScene> table = {
      {"level1", "loadlevel1", "SETUP 1", setup,
       {"setup1ButtonID", "Setup 1", 260, 80}, canSetup(1),
       {"soda_can.png", "stand-1.png"}},
      {"level2", "loadlevel2", "SETUP 2", setup,
       {"setup2ButtonID", "Setup 2", 450, 80}, canSetup(2),
       {"soda_can.png", "stand-3.png"}},
      {"level3", "loadlevel3", "SETUP 3", setup,
       {"setup3ButtonID", "Setup 3", 640, 80}, canSetup(3),
       {"soda_can.png", "stand-1.png"}},
      {"level4", "loadlevel4", "SETUP 4", setup,
       {"setup4ButtonID", "Setup 4", 830, 80}, canSetup(4),
       {"soda_can.png", "stand-1.png"}},
      {"level5", "loadlevel5", "SETUP 5", setup,
       {"setup5ButtonID", "Setup 5", 260, 140}, canSetup(5),
       {"soda_can.png", "stand-1.png"}},
      {"level6", "loadlevel6", "SETUP 6", setup,
       {"setup6ButtonID", "Setup 6", 450, 140}, canSetup(6),
       {"soda_can.png", "stand-2.png"}},
      {"level7", "loadlevel7", "SETUP 7", setup,
       {"setup7ButtonID", "Setup 7", 640, 140}, canSetup(7),
       {"soda_can.png", "stand-2.png"}},
      {"level8", "loadlevel8", "SETUP 8", setup,
       {"setup8ButtonID", "Setup 8", 830, 140}, canSetup(8),
       {"soda_can.png", "stand-2.png", "stand-3.png"}},
      {"level9", "loadlevel9", "SETUP 9", setup,
       {"setup9ButtonID", "Setup 9", 260, 200}, setups::makeSetup9,
       {"steering-1.png", "steering-2.png"}},
      {"level10", "loadlevel10", "SETUP 10", setup,
       {"setup10ButtonID", "Setup 10", 450, 200}, setups::makeSetup10,
       {kBomb, "stand-2.png", "stand-3.png"}},
      {"level11", "loadlevel11", "SETUP 11", setup,
       {"setup11ButtonID", "Setup 11", 640, 200}, blastSetup(11),
       {kBomb, "soda_can.png", "stand-1.png"}},
      {"level12", "loadlevel12", "SETUP 12", setup,
       {"setup12ButtonID", "Setup 12", 830, 200}, blastSetup(12),
       {kBomb, "soda_can.png", "stand-1.png"}},
      {"level13", "loadlevel13", "SETUP 13", setup,
       {"setup13ButtonID", "Setup 13", 260, 260}, setups::makeSetup13,
       {"half-dollar2.png", "link.png"}},
      {"level14", "loadlevel14", "SETUP 14", setup,
       {"setup14ButtonID", "Setup 14", 450, 260}, setups::makeSetup14,
       {kBalloon}},
      {"level15", "loadlevel15", "SETUP 15", setup,
       {"setup15ButtonID", "Setup 15", 640, 260}, setups::makeSetup15,
       {kBalloon}},
      {"level16", "loadlevel16", "SETUP 16", setup,
       {"setup16ButtonID", "Setup 16", 830, 260}, setups::makeSetup16,
       {kBalloon, kBomb}},
      {"level1-can-toss", "loadlevel1-can-toss", "CAN TOSS", toss,
       {"setup1bButtonID", "Can Toss", 260, 360}, toss::makeCanToss,
       {}},
      {"level1-bomb-toss", "loadlevel1-bomb-toss", "BOMB TOSS", toss,
       {"setup1cButtonID", "Bomb Toss", 450, 360}, toss::makeBombToss,
       {}},
      {"level1-balloon-toss", "loadlevel1-balloon-toss", "BALLOON TOSS", toss,
       {"setup1dButtonID", "Balloon Toss", 640, 360}, toss::makeBalloonToss,
       {}},
      {"level1-barrel", "loadlevel1-barrel", "BARREL SHOT", toss,
       {"setup1eeButtonID", "Barrel Shot", 830, 360}, toss::makeBarrelShot,
       {"barrel-back.png", "barrel-front.png", "soda_can.png", "stand-1.png"}},
      {"level1-toss25", "loadlevel1-toss25", "TOSS 25", toss,
       {"setup1eButtonID", "Toss 25", 260, 420}, countedToss(25),
       {}},
      {"level1-toss50", "loadlevel1-toss50", "TOSS 50", toss,
       {"setup1fButtonID", "Toss 50", 450, 420}, countedToss(50),
       {}},
      {"level1-toss75", "loadlevel1-toss75", "TOSS 75", toss,
       {"setup1gButtonID", "Toss 75", 640, 420}, countedToss(75),
       {}},
      {"level1-toss100", "loadlevel1-toss100", "TOSS 100", toss,
       {"setup1hButtonID", "Toss 100", 830, 420}, countedToss(100),
       {}},
  };
  // clang-format on
  return table;
}

// Compares the text, not the pointers. The row returned belongs to the static table, so the
// pointer stays valid and must not be freed.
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
  for (const auto& row : playScenes())
    if (row.make) scenes.add(row.name, [ctx, &row] { return row.build(ctx); });
}

}  // namespace play
