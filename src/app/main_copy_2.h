// `main copy 2`: the second physics prototype (each touch throws a brick at the can
// stack). It ships with the game; nothing loads it.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace app {

std::unique_ptr<eng::Scene> makeMainCopy2(eng::Engine& engine);

}  // namespace app
