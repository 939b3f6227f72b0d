// The counted tosses: one build for every count of cans.
#include "scenes/toss/counted_toss.h"

#include "engine/content_area.h"
#include "scenes/range/range_bodies.h"

namespace toss {

namespace {

// A counted toss is the ordinary toss launcher with a finite repeat count and two counters around
// it. The scene's shot slot raises one count, and the hit listener on each thrown can raises the
// other. Both work on a single shared TossCounters, which also holds the labels and rewrites their
// text on each change.
constexpr double kW = eng::ContentArea::kWidth;
const eng::Color kWhite{255, 255, 255, 255};

std::shared_ptr<eng::Label> counterLabel(range::RangeScene& scene, const std::string& text, double top) {
  auto label = eng::newLabel(scene.engine(), nullptr, text, 0, top, kW, 60, scene.font(), 48, kWhite,
                             eng::Align::Center);
  scene.group().insert(label);
  // Hugs the physical top edge, like the title.
  label->y = 5 - scene.titleOffset();
  return label;
}

LauncherParams countedParams(int repeatCount, std::shared_ptr<TossCounters> counters) {
  LauncherParams p;
  p.object = taggedCanObject();
  p.object.listener = hitListener(std::move(counters));
  p.repeatCount = repeatCount;
  return p;
}

range::RangeSlots countedSlots(const std::shared_ptr<CountedTossState>& st) {
  auto slots = tossSlots(st);
  auto counters = st->counters;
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

// The count goes up even when there is no label to show it.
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
    // A bullet already gone (its contact ending, or a second can in the same step)
    // has been counted.
    if (!range::bulletArrives(ev) || ev.other->removed()) return;
    ev.other->removeSelf();
    counters->countHit();
  };
}

std::unique_ptr<eng::Scene> makeCountedToss(int repeatCount, range::RangeContext ctx) {
  auto st = std::make_shared<CountedTossState>();
  st->counters = std::make_shared<TossCounters>();
  st->launcher = TossLauncher(countedParams(repeatCount, st->counters));
  auto slots = countedSlots(st);
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(slots), st);
}

}  // namespace toss
