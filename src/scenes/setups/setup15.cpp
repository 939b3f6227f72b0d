// Setup 15's random balloons.
#include "scenes/setups/setup15.h"

#include "engine/random.h"
#include "scenes/setups/setup14.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

long roundedRandomInRange(double low, double high) { return eng::nearestWhole(eng::rng().inRange(low, high)); }

Setup15Scene::Setup15Scene(range::RangeContext ctx) : Setup15Scene(std::move(ctx), std::make_shared<BoxWalls>()) {}

Setup15Scene::Setup15Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box)
    : RangeScene(std::move(ctx), slots(this, box)), box_(std::move(box)) {}

range::RangeSlots Setup15Scene::slots(Setup15Scene* self, const std::shared_ptr<BoxWalls>& box) {
  range::RangeSlots s;
  s.title = "SETUP 15";
  s.targets = [self](range::RangeScene&) { self->buildBalloons(); };
  addBoxWalls(s, box);
  return s;
}

void Setup15Scene::buildBalloons() {
  auto table = shapedefs::physicsData(1);
  for (int i = 0; i < kBalloons; ++i) {
    // x before y, and each balloon whole before the next draw; no overlap check.
    double x = static_cast<double>(roundedRandomInRange(kMinX, kMaxX));
    double y = static_cast<double>(roundedRandomInRange(kMinY, kMaxY));
    balloons_.push_back(makeBalloon(*this, table, x, y));
  }
}

std::unique_ptr<eng::Scene> makeSetup15(range::RangeContext ctx) {
  return std::make_unique<Setup15Scene>(std::move(ctx));
}

}  // namespace setups
