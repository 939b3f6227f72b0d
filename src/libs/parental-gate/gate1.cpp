// The reusable parental gate.
#include "libs/parental-gate/gate1.h"

#include "engine/widgets.h"

namespace parental_gate {

namespace {
// Builds a parental gate as a hidden stage group holding a dimming backdrop, a picture and two hot
// spots. Showing it stores a state and reveals the group; the pass hot spot then chooses its
// action in onPass() from that state, while the other one just hides the group again.
constexpr double kCx = 512, kCy = 300;
}

Gate1::Gate1(eng::Engine& engine) {
  const auto& c = engine.content();
  group_ = eng::newGroup(&engine.stage());
  group_->name = "parental gate";
  group_->visible = false;

  auto backdrop = eng::newRect(group_.get(), 0, 0, c.actualWidth, c.actualHeight);
  backdrop->fill = {0, 0, 0, 255};
  backdrop->alpha = 0.75;
  backdrop->x = kCx;
  backdrop->y = kCy;

  picture_ = eng::newImageRect(group_.get(), "libs/parental-gate/Parental-Gate_512x384.png", 512, 384);
  picture_->x = kCx;
  picture_->y = kCy;

  auto hotSpot = [&](const std::string& id, double size, double x, double y, std::function<void()> onEnded) {
    eng::ButtonSpec spec;
    spec.id = id;
    spec.defaultFile = spec.overFile = "libs/parental-gate/button-trans-parental-gate.png";
    spec.width = spec.height = size;
    spec.onTouch = [onEnded = std::move(onEnded)](const eng::TouchEvent& ev) {
      if (ev.phase == eng::TouchPhase::Ended) onEnded();
    };
    auto b = eng::newButton(engine, group_.get(), spec);
    b->x = x;
    b->y = y;
  };
  hotSpot("gatePass", 100, kCx - 75, kCy + 96, [this] { onPass(); });
  hotSpot("gateBack", 90, kCx, kCy - 120, [this] { hideParentalGateFunction(); });
}

// The hot spots' callbacks hold a plain this, so their group must leave the stage along with the
// gate.
Gate1::~Gate1() { group_->removeSelf(); }

void Gate1::showParentalGateFunction(const std::string& state) {
  state_ = state;
  group_->visible = true;
}

void Gate1::hideParentalGateFunction() { group_->visible = false; }

void Gate1::onPass() {
  if (state_ == "showLeaderboard") {
    // Hidden first, so the callback runs with the gate already out of sight.
    hideParentalGateFunction();
    if (onShowBoards) onShowBoards();
  } else if (state_ == "showMoreGamesScreen" || state_ == "showFreeAdsPopup") {
    hideParentalGateFunction();
  }
}

}  // namespace parental_gate
