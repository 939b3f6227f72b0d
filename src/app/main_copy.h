// `main copy`: a stand-alone physics prototype of the range (three bricks thrown at
// a can stack on a timer). It ships with the game; nothing loads it.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace app {

std::unique_ptr<eng::Scene> makeMainCopy(eng::Engine& engine);

}  // namespace app
