// The table of Setups 11 and 12 and their build: stand, stacks, explosion
// factories, bombs; then the stand handler and the blast bomb handlers.
#include "scenes/setups/setups_11_12.h"

#include "scenes/range/range_bodies.h"
#include "scenes/setups/explosion.h"

namespace setups {

namespace {

void buildTargets(range::RangeScene& scene, const BlastSetup& setup, BlastSetupState& st) {
  scene.addStand(eng::newImage(scene.engine(), nullptr, setup.standImage, setup.standLeft, setup.standTop));
  for (const auto& s : setup.stacks) buildCanStack(scene, s.stack, s.baseTop);
  for (const auto& b : setup.bombs)
    st.explosions.push_back(std::make_shared<ExplosionFactory>(scene, b.explosionId));
  for (const auto& b : setup.bombs) st.bombs.push_back(makeBomb(scene, b.left, b.top, b.body, b.tag));
}

}  // namespace

const std::vector<BlastSetup>& blastSetups() {
  // Both stand on Setup 1's stand with the same big block; Setup 12's small block
  // stands on bomb 1's top edge.
  const StackOn big{canColumns(754, 24, 6, 8), 420};
  static const std::vector<BlastSetup> table = {
      {.number = 11,
       .standImage = "stand-1.png",
       .standLeft = 665,
       .standTop = 420,
       .stacks = {big},
       .bombs = {{705, 340, eng::BodyType::Static, "bomb", "explosion1"}}},
      {.number = 12,
       .standImage = "stand-1.png",
       .standLeft = 665,
       .standTop = 420,
       .stacks = {big, {canColumns(710, 24, 2, 6), 340}},
       .bombs = {{710, 340, eng::BodyType::Static, "bomb", "explosion1"},
                 {795, 18, eng::BodyType::Dynamic, "bomb2", "explosion2"}}},
  };
  return table;
}

// Gives null for a number not in the table, such as 13, so check the result before dereferencing
// it.
const BlastSetup* findBlastSetup(int number) {
  for (auto& s : blastSetups())
    if (s.number == number) return &s;
  return nullptr;
}

std::unique_ptr<eng::Scene> makeBlastSetupScene(const BlastSetup& setup, range::RangeContext ctx) {
  auto st = std::make_shared<BlastSetupState>();
  range::RangeSlots slots;
  slots.extraSounds = [st](range::RangeScene& scene) {
    st->explosionSound = scene.loadSound(kExplosionSound);
  };
  slots.targets = [st, &setup](range::RangeScene& scene) { buildTargets(scene, setup, *st); };
  slots.collisionHookUp = [st, &setup](range::RangeScene& scene) {
    for (auto& stand : scene.stands()) scene.attachStandHandler(stand.get());
    for (size_t i = 0; i < st->bombs.size(); ++i)
      st->armed.push_back(
          BlastBomb::arm(scene, st->bombs[i], st->explosions[i], st->explosionSound, setup.blast));
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), st);
}

}  // namespace setups
