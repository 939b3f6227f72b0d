// The table of Setups 11 and 12 and their build: stand, stacks, explosion
// factories, bombs; then the stand handler and the blast bomb handlers.
#include "scenes/setups/setups_11_12.h"

#include "scenes/range/range_bodies.h"
#include "scenes/setups/explosion.h"

namespace setups {

namespace {

range::CanStack block(double left, int cols, int rows) {
  range::CanStack s;
  s.kind = range::CanStack::Kind::Columns;
  s.left = left;
  s.pitch = 24;
  s.columns = cols;
  s.rows = rows;
  return s;
}

void buildTargets(range::RangeScene& scene, const BlastSetup& setup, BlastSetupState& st) {
  scene.addStand(eng::newImage(nullptr, setup.standImage, setup.standLeft, setup.standTop));
  for (const auto& s : setup.stacks)
    for (auto p : range::canPositions(s.stack, s.baseTop))
      range::makeCan(scene.engine().physics(), scene.group(), p.x, p.y);
  for (const auto& b : setup.bombs)
    st.explosions.push_back(std::make_shared<ExplosionFactory>(scene, b.explosionId));
  for (const auto& b : setup.bombs) st.bombs.push_back(makeBomb(scene, b.left, b.top, b.body, b.tag));
}

}  // namespace

const std::vector<BlastSetup>& blastSetups() {
  static const std::vector<BlastSetup> table = [] {
    const StackOn big{block(754, 6, 8), 420};
    BlastSetup s11{11,  "SETUP 11", "stand-1.png",
                   665, 420,        {big},
                   {{705, 340, eng::BodyType::Static, "bomb", "explosion1"}},
                   {}};
    // The small stack stands on bomb 1's top edge.
    BlastSetup s12{12,
                   "SETUP 12",
                   "stand-1.png",
                   665,
                   420,
                   {big, {block(710, 2, 6), 340}},
                   {{710, 340, eng::BodyType::Static, "bomb", "explosion1"},
                    {795, 18, eng::BodyType::Dynamic, "bomb2", "explosion2"}},
                   {}};
    return std::vector<BlastSetup>{s11, s12};
  }();
  return table;
}

const BlastSetup* findBlastSetup(int number) {
  for (auto& s : blastSetups())
    if (s.number == number) return &s;
  return nullptr;
}

std::unique_ptr<eng::Scene> makeBlastSetupScene(const BlastSetup& setup, range::RangeContext ctx) {
  auto st = std::make_shared<BlastSetupState>();
  range::RangeSlots slots;
  slots.title = setup.title;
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
