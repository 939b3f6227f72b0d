// Turns fixture specs in content units into Box2D fixtures, refusing the shapes
// that Box2D would assert on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display.h"
#include "physics.h"

namespace eng {

// The convex hull of a flat x, y list, or nothing (with the reason) when it is
// not a polygon Box2D takes: fewer than 3 distinct points, more than 8 on the
// hull, or no area. Coordinates in metres.
struct HullResult {
  std::vector<Vec2> points;
  std::string error;
};
HullResult convexHull(const std::vector<double>& flat, double factor);

// Box2D pads every polygon with a skin of b2_polygonRadius. A rectangle body is
// made smaller by that skin, less the half slop that Box2D lets resting shapes
// overlap, so that drawn edges that touch are a contact at rest: cans laid edge
// to edge neither push each other apart nor sink, and a can rests on its
// stand's top edge. The density is raised to keep the mass of the full
// rectangle. Half sizes in metres.
struct BoxCore {
  double halfW, halfH, densityFactor;
};
BoxCore boxCore(double halfW, double halfH);

// Adds every fixture of spec to body (none given: the object's rectangle).
// Refused fixtures are skipped with a console line. Returns how many were made.
int addFixtures(b2Body* body, const DisplayObject& obj, const BodySpec& spec, double unitsPerMetre);

}  // namespace eng
