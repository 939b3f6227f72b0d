// Setup 9's wheels, pins and joints; the stand handler takes the bullets.
#include "scenes/setups/setup9.h"

#include "scenes/range/range_scene.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

const std::array<WheelPlan, 2> kSetup9Wheels = {{
    {"steering-1.png", 280, 580, 180, shapedefs::kSteering1},
    {"steering-2.png", 154, 780, 420, shapedefs::kSteering2},
}};

namespace {

void buildWheels(range::RangeScene& scene, Setup9State& st) {
  eng::Physics& physics = scene.engine().physics();
  auto table = shapedefs::physicsData(1);
  for (size_t i = 0; i < kSetup9Wheels.size(); ++i) {
    const WheelPlan& p = kSetup9Wheels[i];
    auto wheel = eng::newImageRect(nullptr, p.image, p.size, p.size);
    wheel->x = p.cx;
    wheel->y = p.cy;
    wheel->name = "steering";
    auto body = physics.addBody(wheel, table.body(p.entry, eng::BodyType::Dynamic));
    scene.group().insert(wheel);
    body.setAngularDamping(kWheelAngularDamping);

    // Invisible; its body is half the drawn radius.
    auto pin = eng::newCircle(nullptr, p.cx, p.cy, kPinDisplayRadius);
    pin->fill = eng::Color{200, 0, 0, 0};
    auto f = eng::material(1.3, 0.2, 0.2);
    f.radius = kPinBodyRadius;
    physics.addBody(pin, eng::BodyType::Static, f);
    scene.group().insert(pin);

    // Joined bodies never collide, so the pin inside the wheel's outline is no obstacle.
    physics.newPivotJoint(wheel, pin, pin->x, pin->y);
    st.wheels[i] = wheel;
    st.pins[i] = pin;
  }
}

}  // namespace

std::unique_ptr<eng::Scene> makeSetup9(range::RangeContext ctx) {
  auto st = std::make_shared<Setup9State>();
  range::RangeSlots s;
  s.targets = [st](range::RangeScene& scene) { buildWheels(scene, *st); };
  s.collisionHookUp = [st](range::RangeScene& scene) {
    for (auto& w : st->wheels) scene.attachStandHandler(w.get());
  };
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
}

}  // namespace setups
