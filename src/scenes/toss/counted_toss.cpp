// The counted tosses: one table of titles and repeat counts, one build.
#include "scenes/toss/counted_toss.h"

#include "engine/content_area.h"
#include "scenes/range/range_bodies.h"

namespace toss {

namespace {

constexpr double kW = eng::ContentArea::kWidth;
const eng::Color kWhite{255, 255, 255, 255};

CountedToss counted(int n) { return {"TOSS " + std::to_string(n), n}; }

std::shared_ptr<eng::Label> counterLabel(range::RangeScene& scene, const std::string& text, double top) {
  auto label = eng::newLabel(scene.engine(), nullptr, text, 0, top, kW, 60, scene.font(), 48, kWhite,
                             eng::Align::Center);
  scene.group().insert(label);
  // Hugs the physical top edge, like the title.
  label->y = 5 - scene.titleOffset();
  return label;
}

LauncherParams countedParams(const CountedToss& toss, std::shared_ptr<TossCounters> counters) {
  LauncherParams p;
  p.object = canObject();
  p.object.type = "can";
  p.object.name = "can";
  p.object.listener = hitListener(std::move(counters));
  p.repeatCount = toss.repeatCount;
  return p;
}

range::RangeSlots countedSlots(const CountedToss& toss, const std::shared_ptr<TossCounters>& counters,
                               const std::shared_ptr<TossLauncher>& launcher) {
  auto slots = tossSlots(toss.title, launcher);
  slots.extraLabels = [counters](range::RangeScene& scene) {
    counters->shots = 0;
    counters->hits = 0;
    counters->shotLabel = counterLabel(scene, kShotPrefix + std::string("0"), 0);
    counters->hitLabel = counterLabel(scene, kHitPrefix + std::string("0"), 50);
  };
  slots.onShot = [counters](range::RangeScene&, const eng::DisplayPtr&) { counters->countShot(); };
  return slots;
}

}  // namespace

const std::vector<CountedToss>& countedTosses() {
  static const std::vector<CountedToss> table = {counted(25), counted(50), counted(75), counted(100)};
  return table;
}

const CountedToss* findCountedToss(int repeatCount) {
  for (auto& t : countedTosses())
    if (t.repeatCount == repeatCount) return &t;
  return nullptr;
}

void TossCounters::countShot() {
  ++shots;
  if (shotLabel) shotLabel->setText(kShotPrefix + std::to_string(shots));
}

void TossCounters::countHit() {
  ++hits;
  if (hitLabel) hitLabel->setText(kHitPrefix + std::to_string(hits));
}

eng::CollisionFn hitListener(std::shared_ptr<TossCounters> counters) {
  return [counters](const eng::CollisionEvent& ev) {
    if (!ev.other || !range::isBullet(*ev.other)) return;
    // A bullet already gone (its contact ending, or a second can in the same step)
    // has been counted.
    if (ev.phase != eng::CollisionPhase::Began || ev.other->removed()) return;
    ev.other->removeSelf();
    counters->countHit();
  };
}

std::unique_ptr<eng::Scene> makeCountedToss(const CountedToss& toss, range::RangeContext ctx) {
  auto st = std::make_shared<CountedTossState>();
  st->counters = std::make_shared<TossCounters>();
  st->launcher = std::make_shared<TossLauncher>(countedParams(toss, st->counters));
  auto slots = countedSlots(toss, st->counters, st->launcher);
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), st);
}

}  // namespace toss
