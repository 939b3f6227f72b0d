// Back-key handler and the EXIT alert.
#include "app/back_key.h"

#include "app/system_ui.h"

namespace app {

BackKey::BackKey(eng::Engine& engine) : engine_(engine) {
  listener_ = engine_.keys().add([this](const eng::KeyEvent& ev) { return onKey(ev); });
}

bool BackKey::onKey(const eng::KeyEvent& ev) {
  // Only the release counts, so one press opens one alert, and backButtonActive keeps a second
  // alert from opening over the first.
  if (ev.name != "back" || ev.phase != eng::KeyPhase::Up || adActive || backButtonActive) return false;
  backButtonActive = true;
  alert_ = engine_.alerts().show("EXIT", "ARE YOU SURE?", {"NO", "YES"},
                                 [this](const eng::AlertEvent& answer) { onAnswer(answer); });
  return true;
}

void BackKey::onAnswer(const eng::AlertEvent& ev) {
  // Buttons count from 1, so 2 is "YES". backButtonActive stays true on that path, and further
  // back presses open no alert.
  if (ev.action == "clicked" && ev.index == 2) {
    engine_.device().exitRequested = true;
    return;
  }
  backButtonActive = false;
  engine_.alerts().cancel(alert_);
  applySystemUiMode(engine_.device());
}

}  // namespace app
