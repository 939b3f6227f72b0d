// The shape table: polygon and circle fixtures of the bodies whose outline is
// neither their image's rectangle nor one circle (steering wheels, balloons, the
// barrel), by body name, scaled when the table is made.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics.h"

namespace setups::shapedefs {

struct Filter {
  int categoryBits = 1;
  int maskBits = 1;
  int groupIndex = 0;
};

// One fixture as the table stores it. Coordinates are content units relative to
// the centre of the drawn image, x right and y down, polygons clockwise on screen.
struct FixtureRecord {
  std::string pe_fixture_id;
  double density = 1;
  double friction = 0.2;
  double bounce = 0;
  Filter filter;
  std::vector<double> shape;     // x1, y1, x2, y2, ... (empty for a circle)
  std::optional<double> radius;  // set instead of shape on a circle about the centre

  bool isCircle() const { return shape.empty() && radius.has_value(); }
};

using FixtureList = std::vector<FixtureRecord>;

// A fresh table from physicsData(); independent of every other one. Reading it
// never changes it, so one table serves any number of bodies.
class ShapeTable {
 public:
  std::map<std::string, FixtureList> data;

  // The records of a body in stored order; empty for a name the table lacks.
  const FixtureList& get(const std::string& name) const;
  // The same records as fixtures for eng::Physics::addBody.
  std::vector<eng::FixtureSpec> fixtures(const std::string& name) const;
  // A body of the given type made of the named entry's fixtures.
  eng::BodySpec body(const std::string& name, eng::BodyType type = eng::BodyType::Dynamic) const;
};

// Every entry with every coordinate and radius multiplied by scale. The stored
// values never change, so calls do not compound.
ShapeTable physicsData(double scale = 1);

eng::FixtureSpec toFixtureSpec(const FixtureRecord& record);

// Body names the scenes ask for.
inline constexpr const char* kSteering1 = "steering-1";
inline constexpr const char* kSteering2 = "steering-2";
inline constexpr const char* kBalloon = "balloon";
inline constexpr const char* kBarrelBack = "barrel-back";

// The image the balloon entry outlines (Setups 14 to 16 and Balloon Toss).
inline constexpr const char* kBalloonImage = "balloon.png";

}  // namespace setups::shapedefs
