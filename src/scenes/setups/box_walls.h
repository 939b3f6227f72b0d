// The closed box of Setups 14 to 16: four black walls along the physical top and
// bottom edges and the content's side edges, and the rule that every wall of such
// a scene removes bullets and nothing else.
#pragma once

#include <array>
#include <memory>

#include "engine/display.h"
#include "engine/physics.h"
#include "scenes/range/range_bodies.h"
#include "scenes/range/range_scene.h"

namespace setups {

inline constexpr double kBoxWallThickness = 100;
inline constexpr double kBoxWallDensity = 2.5;
inline constexpr double kBoxWallFriction = 0.3;
inline constexpr double kBoxWallBounce = 0.1;

struct BoxWalls {
  eng::DisplayPtr top, bottom, left, right;
};

struct WallCentre {
  double x, y, width, height;
};

// The four walls' rectangles in build order (top, bottom, left, right), for a
// screen that reaches m units above and below the content area.
std::array<WallCentre, 4> boxWallPlan(double m);

// Builds the four walls into the scene group, each one whole before the next.
BoxWalls buildBoxWalls(eng::Physics& physics, eng::Group& sceneGroup, double m);

// The bullet-only wall handler (stateless, shared by all seven walls): a box wall
// treats a bullet as a stand does.
inline constexpr void (*bulletOnlyWall)(const eng::CollisionEvent&) = range::standCollision;

// Puts the closed box into a scene's slots: the walls right after the title, the
// bullet-only rule on the three boundary walls, then on the box walls (top,
// bottom, left, right) at the hook-up, followed by afterHookUp. walls (the scene
// state's own box, through an aliasing shared_ptr) is filled in during the build.
void addBoxWalls(range::RangeSlots& slots, std::shared_ptr<BoxWalls> walls,
                 range::SceneStep afterHookUp = {});

}  // namespace setups
