// What the two physics prototypes share: the backdrop, floor, stand and can block.
#pragma once

#include "engine/engine.h"
#include "engine/physics.h"

namespace app::prototype {

// Bricks background, floor (top-left at floorTop), stand (top-left at
// (170, standTop)) and the 7 x 8 cans standing on it.
void buildRange(eng::Engine& engine, eng::Group& group, double floorTop, double standTop);

// A brick with its top-left corner at (left, top), pushed right once at its centre.
void throwBrick(eng::Engine& engine, eng::Group& group, double left, double top, double density,
                double spinDegPerSecond);

}  // namespace app::prototype
