// `apps-screen orig`: the older more-games screen without the parental gate. It
// ships with the game but nothing enters it.
#pragma once

#include <memory>

#include "scenes/menus/apps_screen.h"

namespace menus {

std::unique_ptr<eng::Scene> makeAppsScreenOrig(eng::Engine& engine, eng::StorePopups& popups);

}  // namespace menus
