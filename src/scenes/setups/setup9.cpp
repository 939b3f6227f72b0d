// Setup 9's wheels, pins and joints; the stand handler takes the bullets.
#include "scenes/setups/setup9.h"

#include "scenes/setups/shapedefs.h"

namespace setups {

const WheelPlan Setup9Scene::kWheels[2] = {
    {"steering-1.png", 280, 580, 180, shapedefs::kSteering1},
    {"steering-2.png", 154, 780, 420, shapedefs::kSteering2},
};

Setup9Scene::Setup9Scene(range::RangeContext ctx) : RangeScene(std::move(ctx), slots(this)) {}

range::RangeSlots Setup9Scene::slots(Setup9Scene* self) {
  range::RangeSlots s;
  s.title = "SETUP 9";
  s.targets = [self](range::RangeScene&) { self->buildTargets(); };
  s.collisionHookUp = [self](range::RangeScene&) {
    for (auto& w : self->wheels_) self->attachStandHandler(w.get());
  };
  return s;
}

void Setup9Scene::buildTargets() {
  eng::Physics& physics = engine().physics();
  auto table = shapedefs::physicsData(1);
  for (int i = 0; i < 2; ++i) {
    const WheelPlan& p = kWheels[i];
    auto wheel = eng::newImageRect(nullptr, p.image, p.size, p.size);
    wheel->x = p.cx;
    wheel->y = p.cy;
    wheel->name = "steering";
    auto body = physics.addBody(wheel, table.body(p.entry, eng::BodyType::Dynamic));
    group().insert(wheel);
    body.setAngularDamping(kAngularDamping);

    // Invisible; its body is half the drawn radius.
    auto pin = eng::newCircle(nullptr, p.cx, p.cy, kPinDisplayRadius);
    pin->fill = eng::Color{200, 0, 0, 0};
    auto f = eng::material(1.3, 0.2, 0.2);
    f.radius = kPinBodyRadius;
    physics.addBody(pin, eng::BodyType::Static, f);
    group().insert(pin);

    // Joined bodies never collide, so the pin inside the wheel's outline is no obstacle.
    physics.newPivotJoint(wheel, pin, pin->x, pin->y);
    wheels_[i] = wheel;
    pins_[i] = pin;
  }
}

std::unique_ptr<eng::Scene> makeSetup9(range::RangeContext ctx) { return std::make_unique<Setup9Scene>(std::move(ctx)); }

}  // namespace setups
