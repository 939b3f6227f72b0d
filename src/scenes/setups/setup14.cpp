// Setup 14's balloon, and the balloon maker Setups 15 and 16 share.
#include "scenes/setups/setup14.h"

namespace setups {

eng::DisplayPtr makeBalloon(range::RangeScene& scene, const shapedefs::ShapeTable& table, double cx, double cy) {
  auto balloon = eng::newImageRect(nullptr, kBalloonImage, kBalloonW, kBalloonH);
  balloon->x = cx;
  balloon->y = cy;
  balloon->name = "balloon";
  scene.engine().physics().addBody(balloon, table.body(shapedefs::kBalloon, eng::BodyType::Dynamic));
  scene.group().insert(balloon);
  return balloon;
}

Setup14Scene::Setup14Scene(range::RangeContext ctx) : Setup14Scene(std::move(ctx), std::make_shared<BoxWalls>()) {}

Setup14Scene::Setup14Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box)
    : RangeScene(std::move(ctx), slots(this, box)), box_(std::move(box)) {}

range::RangeSlots Setup14Scene::slots(Setup14Scene* self, const std::shared_ptr<BoxWalls>& box) {
  range::RangeSlots s;
  s.title = "SETUP 14";
  s.targets = [self](range::RangeScene& scene) {
    auto table = shapedefs::physicsData(1);
    self->balloon_ = makeBalloon(scene, table, kBalloonX, kBalloonY);
  };
  addBoxWalls(s, box);
  return s;
}

std::unique_ptr<eng::Scene> makeSetup14(range::RangeContext ctx) {
  return std::make_unique<Setup14Scene>(std::move(ctx));
}

}  // namespace setups
