// The toss launcher's launch step, its timer and the slots the toss modes share.
#include "scenes/toss/toss_launcher.h"

#include "engine/content_area.h"
#include "engine/random.h"

namespace toss {

namespace {

// A timer firing runs one launch step, which makes the object, gives it a random velocity and
// spin, adds its listener and plays the launch sound. The firing refers to the launcher and the
// scene without owning them, so the timer has to be cancelled before either goes. tossSlots sees
// to that by putting the clean step in the scene's tear-down.
constexpr double kW = eng::ContentArea::kWidth;
constexpr double kH = eng::ContentArea::kHeight;

}  // namespace

double randomInRange(eng::Random& random, double low, double high) { return random.inRange(low, high); }

double launchLeft(eng::Random& random) { return static_cast<double>(random.whole(kW / 3, kW - kW / 3)); }

// Only the image and one fixture are set; the modes that need tags or a listener add them to the
// returned object.
LaunchObject canObject() {
  LaunchObject o;
  o.image = range::kCanImage;
  auto f = eng::material(0.2, 0.1, 0.5);
  o.body.fixtures.push_back(f);
  return o;
}

LaunchObject taggedCanObject() {
  LaunchObject o = canObject();
  o.type = "can";
  o.name = "can";
  return o;
}

eng::DisplayPtr placeLaunchObject(range::RangeScene& scene, const LaunchObject& object, double left,
                                  double top) {
  auto obj = eng::newImage(scene.engine(), nullptr, object.image, left, top);
  eng::BodySpec spec = object.body;
  spec.type = eng::BodyType::Dynamic;
  scene.engine().physics().addBody(obj, spec);
  if (!object.type.empty()) obj->type = object.type;
  if (!object.name.empty()) obj->name = object.name;
  scene.group().insert(obj);
  return obj;
}

eng::DisplayPtr launchStep(range::RangeScene& scene, const LauncherParams& p) {
  eng::Random& random = scene.engine().random();
  auto obj = placeLaunchObject(scene, p.object, launchLeft(random), kH);
  eng::BodyRef body = scene.engine().physics().bodyOf(obj.get());
  // Draw order matters to anyone replaying a seeded run: up, sideways, spin, sign.
  double vy = -randomInRange(random, p.vertical.low, p.vertical.high);
  double vx = randomInRange(random, p.horizontal.low, p.horizontal.high);
  body.setLinearVelocity(vx, vy);
  double spin = randomInRange(random, p.spin.low, p.spin.high);
  if (random.real() < 0.5) spin = -spin;
  body.setAngularVelocity(spin);
  if (p.object.listener) body.addCollisionListener(p.object.listener);
  scene.engine().audio().play(scene.launchSound(), 0);
  scene.raise();
  return obj;
}

void TossLauncher::build(range::RangeScene& scene) {
  if (params_.launchAtBuild) step_(scene, params_);
  // Cancelled, with its step, right after the scene's handlers go.
  timer_ = scene.engine().timers().every(params_.periodMs, params_.repeatCount,
                                         [this, &scene](int) { step_(scene, params_); });
}

range::RangeSlots tossSlots(std::shared_ptr<TossLauncher> launcher) {
  range::RangeSlots slots;
  slots.targets = [launcher](range::RangeScene& scene) { launcher->build(scene); };
  slots.collisionHookUp = [](range::RangeScene&) {};  // no stand: the stand handler goes nowhere
  slots.tearDownAfterHandlers = [launcher](range::RangeScene&) { launcher->clean(); };
  return slots;
}

}  // namespace toss
