// Shared pieces of the physics prototypes.
#include "app/prototype_range.h"

namespace app::prototype {

void buildRange(eng::Engine& engine, eng::Group& group, double floorTop, double standTop) {
  auto& physics = engine.physics();
  auto bricks = eng::newImage(engine, &group, "bricks.png");
  bricks->x = eng::ContentArea::kWidth / 2;
  bricks->y = eng::ContentArea::kHeight / 2;

  auto floor = eng::newImage(engine, &group, "floor.png", 0, floorTop);
  physics.addBody(floor, eng::BodyType::Static, eng::material(1, 0.5, 0));
  auto stand = eng::newImage(engine, &group, "stand.png", 170, standTop);
  physics.addBody(stand, eng::BodyType::Static, eng::material(1, 0.5, 0));

  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 8; ++r) {
      auto can = eng::newImage(engine, &group, "soda_can.png", 190 + 24 * c, standTop - 40 * r);
      physics.addBody(can, eng::BodyType::Dynamic, eng::material(0.2, 0.1, 0.5));
    }
}

void throwBrick(eng::Engine& engine, eng::Group& group, double left, double top, double density,
                double spinDegPerSecond) {
  auto brick = eng::newImage(engine, &group, "brick.png", left, top);
  eng::BodySpec spec;
  spec.type = eng::BodyType::Dynamic;
  spec.fixtures = {eng::material(density, 0.5, 0.05)};
  spec.isBullet = true;
  auto body = engine.physics().addBody(brick, spec);
  if (spinDegPerSecond != 0) body.setAngularVelocity(spinDegPerSecond);
  body.applyForce(1200, 0, brick->x, brick->y);
}

}  // namespace app::prototype
