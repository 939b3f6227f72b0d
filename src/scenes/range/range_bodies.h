// Stands, cans, bullets and boundary walls of a range scene: their bodies,
// materials, tags and the two collision handlers.
#pragma once

#include <functional>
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

// Whether ev is a bullet's first contact (Began) with the listener's object.
bool bulletArrives(const eng::CollisionEvent& ev);
// A bullet sets a target off once (a bomb, a balloon): on a bullet's first contact
// with a target that is still there and not spent, setOff runs, then the bullet
// goes unless it has gone already (one bullet may set off two targets in a step).
// setOff removes the target, or the caller keeps spent for one that stays a while.
void setOffOnce(const eng::CollisionEvent& ev, bool spent, const std::function<void()>& setOff);

// Removes a bullet that touches the stand; leaves everything else alone. Also the
// wall rule of the closed-box setups, whose walls remove only bullets.
void standCollision(const eng::CollisionEvent& ev);
// The usual wall rule: whatever touches a wall goes.
void wallRemovesAnything(const eng::CollisionEvent& ev);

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
