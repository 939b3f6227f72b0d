// Setups 1 to 8: cans stacked on stands, as one table of stand placements and
// stacks, built into the range scene's target slot. The stacks serve Setups 11
// and 12 as well.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"

namespace setups {

// Rows stand 40 apart; neighbouring cans in a pyramid row 24 apart, each row
// shifted half a can to the right of the one below.
inline constexpr double kRowPitch = 40;
inline constexpr double kPyramidPitch = 24;

struct CanStack {
  enum class Kind { Columns, Pyramid };
  Kind kind = Kind::Columns;
  double left = 0;  // first column's (or bottom row's) left x
  double pitch = 24;
  int columns = 1;
  int rows = 1;
  int bottom = 0;  // cans in a pyramid's bottom row
};

// A block of columns cans wide, pitch apart, rows high; a pyramid of bottom cans
// in its bottom row, one fewer in each row above.
CanStack canColumns(double left, double pitch, int columns, int rows);
CanStack canPyramid(double left, int bottom);

struct StandPlacement {
  std::string image;
  double left = 0, top = 0;  // the stand image's top-left corner
  CanStack stack;
};

struct CanSetup {
  int number = 0;
  std::vector<StandPlacement> stands;
  double rateOfferMs = 0;  // 0: no rate offer
};

const std::vector<CanSetup>& canSetups();
const CanSetup* findCanSetup(int number);

// Top-left corners of a stack's cans on a stand whose top edge is standTop, in the
// order they are built (columns left to right, each bottom up; pyramids row by row
// from the bottom, each left to right).
std::vector<eng::Vec2> canPositions(const CanStack& stack, double standTop);

// Builds a stack's cans on whatever stands with its top edge at baseTop (a stand,
// a bomb), on top of the scene group.
void buildCanStack(range::RangeScene& scene, const CanStack& stack, double baseTop);
// Builds a setup's stands and cans into a range scene (its target slot).
void buildCanTargets(range::RangeScene& scene, const CanSetup& setup);
// The range scene slots of one setup.
range::RangeSlots canSetupSlots(const CanSetup& setup);

// A fresh scene of one setup, for the play-scene table.
std::unique_ptr<eng::Scene> makeCanSetupScene(const CanSetup& setup, range::RangeContext ctx);

}  // namespace setups
