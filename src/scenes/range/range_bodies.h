// Stands, cans, bullets and boundary walls of a range scene: their bodies,
// materials, tags and the two collision handlers.
#pragma once

#include <string>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace range {

inline constexpr const char* kCanImage = "soda_can.png";
inline constexpr const char* kBulletImage = "glock_bullet1.png";
inline constexpr const char* kStandTag = "popStand";
inline constexpr const char* kBulletTag = "bullet";

// Gives an already placed stand image its static body, puts it into the scene
// group and tags it; the stand handler is attached later in the build.
eng::BodyRef makeStand(eng::Physics& physics, eng::Group& sceneGroup, const eng::DisplayPtr& stand);
// A "soda_can.png" at its natural size, top-left at (left, top), with its body.
eng::DisplayPtr makeCan(eng::Engine& engine, eng::Group& sceneGroup, double left, double top);
// A bullet image at its natural size, top-left at (left, top), with its fast body
// and tags, added on top of the scene group. Pushing it is the fire handler's.
eng::DisplayPtr makeBullet(eng::Engine& engine, eng::Group& sceneGroup, double left, double top);

bool isBullet(const eng::DisplayObject& obj);
bool isCan(const eng::DisplayObject& obj);

// Removes a bullet that touches the stand; leaves everything else alone.
void standCollision(const eng::CollisionEvent& ev);
// The usual wall rule: whatever touches a wall goes.
void wallRemovesAnything(const eng::CollisionEvent& ev);
// The rule of the closed-box setups: only bullets go.
void wallRemovesBullets(const eng::CollisionEvent& ev);

struct WallPlan {
  double screenOriginX = 0, screenOriginY = 0;
  double floorDepth = 100;  // floor centre below the physical bottom edge
  eng::CollisionFn handler = wallRemovesAnything;
};

struct BoundaryWalls {
  eng::DisplayPtr floor, right, left;
};

// Floor, right wall, left wall, then the handler on each in the same order.
BoundaryWalls buildBoundaryWalls(eng::Physics& physics, eng::Group& sceneGroup, const WallPlan& plan);

}  // namespace range
