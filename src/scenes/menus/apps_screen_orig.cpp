// The gate-less more-games screen: the same build as `apps-screen`, minus the gate.
#include "scenes/menus/apps_screen_orig.h"

namespace menus {

std::unique_ptr<eng::Scene> makeAppsScreenOrig(eng::Engine& engine, eng::StorePopups& popups) {
  return std::make_unique<AppsScreen>(engine, popups, /*withGate=*/false);
}

}  // namespace menus
