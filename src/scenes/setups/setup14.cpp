// Setup 14's balloon, and the balloon maker Setups 15 and 16 share.
#include "scenes/setups/setup14.h"

namespace setups {

eng::DisplayPtr makeBalloon(range::RangeScene& scene, const shapedefs::ShapeTable& table, double cx,
                            double cy) {
  auto balloon = eng::newImageRect(nullptr, shapedefs::kBalloonImage, kBalloonW, kBalloonH);
  balloon->x = cx;
  balloon->y = cy;
  balloon->name = "balloon";
  scene.engine().physics().addBody(balloon, table.body(shapedefs::kBalloon, eng::BodyType::Dynamic));
  scene.group().insert(balloon);
  return balloon;
}

std::unique_ptr<eng::Scene> makeSetup14(range::RangeContext ctx) {
  auto st = std::make_shared<Setup14State>();
  range::RangeSlots s;
  s.targets = [st](range::RangeScene& scene) {
    auto table = shapedefs::physicsData(1);
    st->balloon = makeBalloon(scene, table, kSetup14BalloonX, kSetup14BalloonY);
  };
  addBoxWalls(s, std::shared_ptr<BoxWalls>(st, &st->box));
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
}

}  // namespace setups
