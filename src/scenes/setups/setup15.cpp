// Setup 15's random balloons.
#include "scenes/setups/setup15.h"

#include "engine/random.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

long roundedRandomInRange(eng::Random& random, double low, double high) {
  return eng::nearestWhole(random.inRange(low, high));
}

namespace {

void buildBalloons(range::RangeScene& scene, Setup15State& st) {
  auto table = shapedefs::physicsData(1);
  for (int i = 0; i < kSetup15Balloons; ++i) {
    // x before y, and each balloon whole before the next draw; no overlap check.
    double x = static_cast<double>(roundedRandomInRange(scene.engine().random(), kSetup15MinX, kSetup15MaxX));
    double y = static_cast<double>(roundedRandomInRange(scene.engine().random(), kSetup15MinY, kSetup15MaxY));
    st.balloons.push_back(makeBalloon(scene, table, x, y));
  }
}

}  // namespace

std::unique_ptr<eng::Scene> makeSetup15(range::RangeContext ctx) {
  auto st = std::make_shared<Setup15State>();
  range::RangeSlots s;
  s.targets = [st](range::RangeScene& scene) { buildBalloons(scene, *st); };
  addBoxWalls(s, std::shared_ptr<BoxWalls>(st, &st->box));
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
}

}  // namespace setups
