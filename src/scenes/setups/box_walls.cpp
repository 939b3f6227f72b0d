// The box walls and their bullet-only hook-up.
#include "scenes/setups/box_walls.h"

#include <array>

#include "engine/content_area.h"
#include "scenes/range/range_bodies.h"

namespace setups {

namespace {

constexpr double kW = eng::ContentArea::kWidth;
constexpr double kH = eng::ContentArea::kHeight;
constexpr double kHalf = kBoxWallThickness / 2;

eng::DisplayPtr makeBoxWall(eng::Physics& physics, eng::Group& sceneGroup, const WallCentre& c) {
  auto wall = eng::newRect(nullptr, 0, 0, c.width, c.height);
  wall->fill = eng::Color{0, 0, 0, 255};
  wall->x = c.x;
  wall->y = c.y;
  auto f = eng::material(kBoxWallDensity, kBoxWallFriction, kBoxWallBounce);
  physics.addBody(wall, eng::BodyType::Static, f);
  sceneGroup.insert(wall);
  return wall;
}

}  // namespace

std::array<WallCentre, 4> boxWallPlan(double m) {
  // Top and bottom follow the physical edges; the sides follow the content's edges
  // and lie under the margin bars. They overlap at the corners for any m up to 300.
  return {{
      {kW / 2, -kHalf - m, 2 * kW, kBoxWallThickness},
      {kW / 2, kH + kHalf + m, 2 * kW, kBoxWallThickness},
      {-kHalf, kH / 2, kBoxWallThickness, 2 * kH},
      {kW + kHalf, kH / 2, kBoxWallThickness, 2 * kH},
  }};
}

BoxWalls buildBoxWalls(eng::Physics& physics, eng::Group& sceneGroup, double m) {
  auto plan = boxWallPlan(m);
  BoxWalls w;
  w.top = makeBoxWall(physics, sceneGroup, plan[0]);
  w.bottom = makeBoxWall(physics, sceneGroup, plan[1]);
  w.left = makeBoxWall(physics, sceneGroup, plan[2]);
  w.right = makeBoxWall(physics, sceneGroup, plan[3]);
  return w;
}

void addBoxWalls(range::RangeSlots& slots, std::shared_ptr<BoxWalls> walls, range::SceneStep afterHookUp) {
  auto before = slots.extraObjects;
  slots.extraObjects = [walls, before](range::RangeScene& scene) {
    if (before) before(scene);
    *walls = buildBoxWalls(scene.engine().physics(), scene.group(), scene.titleOffset());
  };
  slots.wallRule = bulletOnlyWall;
  slots.collisionHookUp = [walls, afterHookUp](range::RangeScene& scene) {
    eng::Physics& physics = scene.engine().physics();
    for (auto* wall : {&walls->top, &walls->bottom, &walls->left, &walls->right})
      physics.bodyOf(wall->get()).addCollisionListener(bulletOnlyWall);
    if (afterHookUp) afterHookUp(scene);
  };
}

}  // namespace setups
