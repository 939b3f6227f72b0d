// Bodies and collision rules of stands, cans, bullets and boundary walls.
#include "scenes/range/range_bodies.h"

#include "engine/content_area.h"

namespace range {

namespace {

// Makes the physical objects of a range scene and decides which of them vanish on contact. The
// makers create an image or rectangle without a parent, give it a body and then insert it into the
// scene group, so later objects lie above earlier ones. Stands and bullets carry a type tag that
// the collision rules read, while cans are known by their image file. buildBoundaryWalls()
// attaches the plan's rule to the walls, and stands get theirs elsewhere.
constexpr double kW = eng::ContentArea::kWidth;
constexpr double kH = eng::ContentArea::kHeight;

// Whether a collision event still has a live other body to act on.
bool actionable(const eng::CollisionEvent& ev) {
  // Acting just on the start of a contact handles it once. The removed() test matters when one
  // object touches two bodies, since the first handler may already have taken it away.
  return ev.phase == eng::CollisionPhase::Began && ev.other && !ev.other->removed();
}

eng::DisplayPtr makeWall(eng::Physics& physics, eng::Group& sceneGroup, double w, double h, double cx,
                         double cy) {
  auto wall = eng::newRect(nullptr, 0, 0, w, h);
  wall->x = cx;
  wall->y = cy;
  auto f = eng::material(1, 0.3, 0.2);
  physics.addBody(wall, eng::BodyType::Static, f);
  sceneGroup.insert(wall);
  return wall;
}

}  // namespace

eng::BodyRef makeStand(eng::Physics& physics, eng::Group& sceneGroup, const eng::DisplayPtr& stand) {
  eng::FixtureSpec f;  // density and bounce stay the engine's defaults
  f.friction = 0.5;
  auto body = physics.addBody(stand, eng::BodyType::Static, f);
  sceneGroup.insert(stand);
  stand->myName = kStandTag;
  stand->type = kStandTag;
  return body;
}

eng::DisplayPtr makeCan(eng::Engine& engine, eng::Group& sceneGroup, double left, double top) {
  auto can = eng::newImage(engine, nullptr, kCanImage, left, top);
  auto f = eng::material(0.2, 0.1, 0.5);
  engine.physics().addBody(can, eng::BodyType::Dynamic, f);
  sceneGroup.insert(can);
  return can;
}

eng::DisplayPtr makeBullet(eng::Engine& engine, eng::Group& sceneGroup, double left, double top) {
  auto bullet = eng::newImage(engine, nullptr, kBulletImage, left, top);
  eng::BodySpec spec;
  spec.type = eng::BodyType::Dynamic;
  auto f = eng::material(40, 0.5, 0.05);
  spec.fixtures.push_back(f);
  auto body = engine.physics().addBody(bullet, spec);
  sceneGroup.insert(bullet);
  bullet->myName = kBulletTag;
  bullet->type = kBulletTag;
  body.setBullet(true);
  return bullet;
}

bool isBullet(const eng::DisplayObject& obj) { return obj.type == kBulletTag; }

bool isCan(const eng::DisplayObject& obj) {
  // The cast yields null for anything that is not an image, such as a wall's rectangle, so the
  // file is read only where there is one.
  auto* img = dynamic_cast<const eng::Image*>(&obj);
  return img && img->file == kCanImage;
}

bool bulletArrives(const eng::CollisionEvent& ev) {
  return ev.phase == eng::CollisionPhase::Began && ev.other && isBullet(*ev.other);
}

void setOffOnce(const eng::CollisionEvent& ev, bool spent, const std::function<void()>& setOff) {
  if (!bulletArrives(ev) || spent || !ev.self || ev.self->removed()) return;
  setOff();
  ev.other->removeSelf();  // does nothing for a bullet already gone
}

void standCollision(const eng::CollisionEvent& ev) {
  if (actionable(ev) && isBullet(*ev.other)) ev.other->removeSelf();
}

void wallRemovesAnything(const eng::CollisionEvent& ev) {
  if (actionable(ev)) ev.other->removeSelf();
}

BoundaryWalls buildBoundaryWalls(eng::Physics& physics, eng::Group& sceneGroup, const WallPlan& plan) {
  BoundaryWalls w;
  // The floor is 50 thick, so with a depth of 100 its upper face lies 75 below the physical bottom
  // edge, and objects leave the view before they touch it.
  w.floor = makeWall(physics, sceneGroup, 4 * kW, 50, kW / 2, kH + plan.floorDepth - plan.screenOriginY);
  // The side walls also have their inner faces 75 beyond the screen. They run from 120 - 3 * kH to
  // 120 + kH, far above the view, to meet what flies high.
  w.right = makeWall(physics, sceneGroup, 50, 4 * kH, kW + 100 - plan.screenOriginX, 120 - kH);
  w.left = makeWall(physics, sceneGroup, 50, 4 * kH, plan.screenOriginX - 100, 120 - kH);
  for (auto* wall : {&w.floor, &w.right, &w.left})
    physics.bodyOf(wall->get()).addCollisionListener(plan.handler);
  return w;
}

}  // namespace range
