// Setup 16's floating balloons and its two blast bombs.
#include "scenes/setups/setup16.h"

#include "scenes/range/range_scene.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

// Group B is group A moved by (+200, -200), as bomb 2 is bomb 1.
const std::array<eng::Vec2, 6> kSetup16BalloonCentres = {{
    {620, 270},
    {620, 480},
    {720, 375},
    {820, 70},
    {820, 280},
    {920, 175},
}};

const std::array<BombPlan, 2> kSetup16Bombs = {{
    {600, 350, "bomb", "explosion1", "circle"},
    {800, 150, "bomb2", "explosion2", "circle2"},
}};

namespace {

void buildTargets(range::RangeScene& scene, Setup16State& st) {
  auto table = shapedefs::physicsData(1);
  for (auto c : kSetup16BalloonCentres) st.balloons.push_back(makeBalloon(scene, table, c.x, c.y));
  for (auto& b : kSetup16Bombs)
    st.explosions.push_back(std::make_shared<ExplosionFactory>(scene, b.explosion));
  for (auto& b : kSetup16Bombs)
    st.bombs.push_back(makeBomb(scene, b.left, b.top, eng::BodyType::Static, b.tag));
}

void armBombs(range::RangeScene& scene, Setup16State& st) {
  for (size_t i = 0; i < st.bombs.size(); ++i) {
    BlastParams p{.displayRadius = kSetup16CircleDisplayRadius,
                  .bodyRadius = kSetup16CircleBodyRadius,
                  .circleName = kSetup16Bombs[i].circle};
    st.blasts.push_back(BlastBomb::arm(scene, st.bombs[i], st.explosions[i], st.explosionSound, p));
  }
}

}  // namespace

std::unique_ptr<eng::Scene> makeSetup16(range::RangeContext ctx) {
  auto st = std::make_shared<Setup16State>();
  range::RangeSlots s;
  s.gravity = {0, 0};
  s.extraSounds = [st](range::RangeScene& scene) { st->explosionSound = scene.loadSound(kExplosionSound); };
  s.targets = [st](range::RangeScene& scene) { buildTargets(scene, *st); };
  // The bombs are armed after the bullet-only rule is on all seven walls; no stand
  // handler anywhere.
  addBoxWalls(s, std::shared_ptr<BoxWalls>(st, &st->box),
              [st](range::RangeScene& scene) { armBombs(scene, *st); });
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
}

}  // namespace setups
