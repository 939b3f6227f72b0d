// Setup 10's targets, its bomb handler and its menu divider.
#include "scenes/setups/setup10.h"

#include <string>
#include <vector>

#include "scenes/range/range_bodies.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/explosion.h"

namespace setups {

namespace {

constexpr int kBombs = kSetup10Bombs;

// Turns the struck object's name back into its slot: "bomb2" matches at i = 1 and returns 1, while
// a name outside bomb1 to bomb3 gives -1, which onBomb ignores. The slot indexes bombs, goneOff
// and explosions alike, so the bombs in the target table must keep their numbered order.
int bombIndex(const std::string& name) {
  for (int i = 0; i < kBombs; ++i)
    if (name == "bomb" + std::to_string(i + 1)) return i;
  return -1;
}

// Explosion, bomb removed, sound; the bullet goes after.
void setOff(range::RangeScene& scene, Setup10State& st, size_t i) {
  const auto& bomb = static_cast<const eng::SizedObject&>(*st.bombs[i]);
  st.explosions[i]->newExplosion(bomb.x, bomb.y, explosionSizeFor(bomb));
  st.bombs[i]->removeSelf();
  scene.engine().audio().play(st.explosionSound, 0);
}

void onBomb(range::RangeScene& scene, Setup10State& st, const eng::CollisionEvent& ev) {
  int i = ev.self ? bombIndex(ev.self->name) : -1;
  if (i >= 0) range::setOffOnce(ev, false, [&] { setOff(scene, st, static_cast<size_t>(i)); });
}

}  // namespace

const std::array<Setup10Target, 6>& setup10Targets() {
  static const std::array<Setup10Target, 6> table{{
      {"stand-2.png", 455, 480, range::kStandTag},
      {kBombImage, 510, 402, "bomb1"},
      {"stand-2.png", 790, 320, range::kStandTag},
      {kBombImage, 850, 242, "bomb2"},
      {"stand-3.png", 659, 420, range::kStandTag},
      {kBombImage, 680, 341, "bomb3"},
  }};
  return table;
}

void addSetup10MenuDivider(eng::Group& menuGroup) {
  eng::newRect(&menuGroup, 265, 212, 725, 2)->fill = eng::Color{0, 0, 0, 55};
}

std::unique_ptr<eng::Scene> makeSetup10(range::RangeContext ctx) {
  auto st = std::make_shared<Setup10State>();
  range::RangeSlots slots;
  slots.extraObjects = [st](range::RangeScene& scene) {
    for (int i = 0; i < kBombs; ++i)
      st->explosions[static_cast<size_t>(i)] =
          std::make_shared<ExplosionFactory>(scene, "explosion" + std::to_string(i + 1));
  };
  slots.extraSounds = [st](range::RangeScene& scene) {
    st->explosionSound = scene.loadSound(kExplosionSound);
  };
  slots.targets = [st](range::RangeScene& scene) {
    for (const auto& t : setup10Targets()) {
      if (std::string(t.image) == kBombImage) {
        st->bombs.push_back(makeBomb(scene, t.left, t.top, eng::BodyType::Static, t.tag));
      } else {
        scene.addStand(eng::newImage(scene.engine(), nullptr, t.image, t.left, t.top));
      }
    }
  };
  slots.menuAfterVerticalDivider = addSetup10MenuDivider;
  slots.collisionHookUp = [st](range::RangeScene& scene) {
    for (auto& stand : scene.stands()) scene.attachStandHandler(stand.get());
    for (auto& bomb : st->bombs)
      scene.engine()
          .physics()
          .bodyOf(bomb.get())
          .addCollisionListener([&scene, st](const eng::CollisionEvent& ev) { onBomb(scene, *st, ev); });
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), st);
}

}  // namespace setups
