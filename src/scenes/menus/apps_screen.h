// The more-games screen `apps-screen`: nine banners to the maker's other games and a
// Close button, behind a parental gate. `apps-screen orig` is the same screen without
// the gate (a spare that nothing enters).
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/store_popups.h"

namespace menus {

class AppsScreen : public eng::Scene {
 public:
  static constexpr const char* kGatePassed = "showMoreGamesScreen";

  // Builds the whole screen (the module's load); create() only returns it.
  AppsScreen(eng::Engine& engine, eng::StorePopups& popups, bool withGate);

  eng::GroupPtr create() override { return group_; }
  void clean() override;

  // "none" until the pass hot spot has been used.
  const std::string& gateState() const { return gateState_; }
  const eng::GroupPtr& gate() const { return gate_; }

 private:
  void buildGate();
  void playClick();
  // Empties the screen and returns to the main screen. While the change into this
  // screen still runs the scene manager would refuse, so nothing is emptied then and
  // the player can try again.
  bool leave(bool dropGate);

  eng::Engine& engine_;
  eng::StorePopups& popups_;
  bool withGate_;
  eng::GroupPtr group_;
  eng::GroupPtr gate_;
  eng::SoundPtr click_;
  std::string gateState_ = "none";
};

}  // namespace menus
