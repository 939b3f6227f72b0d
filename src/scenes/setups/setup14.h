// Setup 14: one balloon in the closed box; walls remove bullets only, so the
// balloon can just be pushed about.
#pragma once

#include <memory>

#include "engine/display.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/box_walls.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

inline constexpr double kBalloonW = 92, kBalloonH = 142;
inline constexpr double kSetup14BalloonX = 580, kSetup14BalloonY = 180;

// A "balloon.png" drawn 92 x 142 centred at (cx, cy), tagged, with its dynamic
// shape-table body, inserted into the scene group.
eng::DisplayPtr makeBalloon(range::RangeScene& scene, const shapedefs::ShapeTable& table, double cx,
                            double cy);

struct Setup14State {
  BoxWalls box;
  eng::DisplayPtr balloon;
};

std::unique_ptr<eng::Scene> makeSetup14(range::RangeContext ctx);

}  // namespace setups
