// The table of Setups 1 to 8 and the one build function that lays out their cans.
#include "scenes/setups/can_setups.h"

namespace setups {

CanStack canColumns(double left, double pitch, int columns, int rows) {
  return {.kind = CanStack::Kind::Columns, .left = left, .pitch = pitch, .columns = columns, .rows = rows};
}

CanStack canPyramid(double left, int bottom) {
  return {.kind = CanStack::Kind::Pyramid, .left = left, .bottom = bottom};
}

const std::vector<CanSetup>& canSetups() {
  static const std::vector<CanSetup> table = {
      {1, {{"stand-1.png", 665, 420, canColumns(714, 24, 7, 8)}}},
      {2, {{"stand-3.png", 709, 420, canColumns(738, 24, 1, 8)}}, 1000},
      {3, {{"stand-1.png", 665, 420, canColumns(738, 48, 3, 6)}}},
      {4, {{"stand-1.png", 645, 420, canPyramid(714, 5)}}},
      {5, {{"stand-1.png", 630, 320, canPyramid(714, 4)}}},
      {6, {{"stand-2.png", 670, 320, canPyramid(714, 3)}}},
      {7, {{"stand-2.png", 655, 320, canPyramid(714, 2)}}},
      {8,
       {{"stand-2.png", 455, 480, canPyramid(514, 2)},
        {"stand-2.png", 790, 320, canPyramid(834, 3)},
        {"stand-3.png", 659, 420, canColumns(688, 24, 1, 8)}}},
  };
  return table;
}

const CanSetup* findCanSetup(int number) {
  for (auto& s : canSetups())
    if (s.number == number) return &s;
  return nullptr;
}

std::vector<eng::Vec2> canPositions(const CanStack& stack, double standTop) {
  std::vector<eng::Vec2> out;
  if (stack.kind == CanStack::Kind::Columns) {
    for (int c = 1; c <= stack.columns; ++c)
      for (int j = 1; j <= stack.rows; ++j)
        out.push_back({stack.left + stack.pitch * (c - 1), standTop - kRowPitch * j});
  } else {
    for (int r = 0; r < stack.bottom; ++r)
      for (int k = 0; k < stack.bottom - r; ++k)
        out.push_back(
            {stack.left + kPyramidPitch / 2 * r + kPyramidPitch * k, standTop - kRowPitch * (r + 1)});
  }
  return out;
}

void buildCanStack(range::RangeScene& scene, const CanStack& stack, double baseTop) {
  for (auto p : canPositions(stack, baseTop)) range::makeCan(scene.engine(), scene.group(), p.x, p.y);
}

void buildCanTargets(range::RangeScene& scene, const CanSetup& setup) {
  for (auto& stand : setup.stands) {
    scene.addStand(eng::newImage(scene.engine(), nullptr, stand.image, stand.left, stand.top));
    buildCanStack(scene, stand.stack, stand.top);
  }
}

range::RangeSlots canSetupSlots(const CanSetup& setup) {
  range::RangeSlots slots;
  slots.targets = [&setup](range::RangeScene& scene) { buildCanTargets(scene, setup); };
  if (setup.rateOfferMs > 0) {
    double delay = setup.rateOfferMs;
    slots.earlyTimer = [delay](range::RangeScene& scene) {
      // No check of the rating file: every entry that lasts long enough offers.
      scene.addTimer(scene.engine().timers().after(delay, [&scene] {
        if (scene.context().offerRating) scene.context().offerRating();
      }));
    };
  }
  return slots;
}

std::unique_ptr<eng::Scene> makeCanSetupScene(const CanSetup& setup, range::RangeContext ctx) {
  return std::make_unique<range::RangeScene>(std::move(ctx), canSetupSlots(setup));
}

}  // namespace setups
