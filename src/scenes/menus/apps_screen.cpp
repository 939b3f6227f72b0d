// More-games screen build, gate and tear-down.
#include "scenes/menus/apps_screen.h"

#include "engine/widgets.h"
#include "scenes/close_button.h"
#include "scenes/fonts.h"
#include "scenes/menus/sibling_games.h"

namespace menus {

AppsScreen::AppsScreen(eng::Engine& engine, eng::StorePopups& popups, bool withGate)
    : engine_(engine), popups_(popups), withGate_(withGate) {
  const double w = eng::ContentArea::kWidth, h = eng::ContentArea::kHeight;
  group_ = eng::newGroup(nullptr);
  engine_.collectGarbage();
  click_ = engine_.audio().load("buttonpress.wav");

  auto bricks = eng::newImageRect(group_.get(), "bricks.png", 1024, 768);
  bricks->x = w / 2;
  bricks->y = h / 2;

  auto& games = siblingGames();
  for (size_t i = 0; i < games.size(); ++i) {
    const SiblingGame& g = games[i];
    eng::ButtonSpec spec;
    spec.id = g.nookEAN + " " + g.appStoreId + " " + g.package;
    spec.defaultFile = spec.overFile = g.banner;
    spec.width = 512;
    spec.height = 90;
    spec.onRelease = [this, g](const eng::ButtonEvent&) {
      playClick();
      popups_.showStorePage({g.nookEAN, g.appStoreId, g.package, {"amazon", "samsung", "google", "nook"}});
    };
    auto b = eng::newButton(engine_, group_.get(), spec);
    b->setReferencePoint(eng::RefPoint::TopLeft);
    BannerPlace p = bannerPlace(static_cast<int>(i) + 1);
    b->x = p.x;
    b->y = p.y;
  }

  eng::ButtonSpec close = scenes::closeButtonLook();
  close.id = "closeButton";
  close.font = scenes::fontFor(engine_.device().platformName);
  close.onRelease = [this](const eng::ButtonEvent&) {
    playClick();
    leave(false);
  };
  auto closeButton = eng::newButton(engine_, group_.get(), close);
  closeButton->x = w / 2;
  closeButton->y = h - 35;

  if (withGate_) buildGate();
}

void AppsScreen::buildGate() {
  // Above the whole display, not in the scene group: it shows at full strength at
  // once, while the screen fades in beneath it.
  gate_ = eng::newGroup(&engine_.stage());
  gate_->name = "parental gate";
  gateState_ = "none";

  auto backdrop = eng::newRect(gate_.get(), 0, 0, eng::ContentArea::kWidth, eng::ContentArea::kHeight);
  backdrop->fill = {0, 0, 0, 255};
  backdrop->alpha = 0.85;
  backdrop->id = "Parental Gate Back";
  backdrop->setTouchListener([](const eng::TouchEvent&) { return true; });

  auto picture = eng::newImageRect(gate_.get(), "Parental-Gate_512x384.png", 512, 384);
  picture->x = 512;
  picture->y = 300;

  auto hotSpot = [this](const std::string& id, double size, double x, double y,
                        std::function<void()> onEnded) {
    eng::ButtonSpec spec;
    spec.id = id;
    spec.defaultFile = spec.overFile = "button-trans-parental-gate.png";
    spec.width = spec.height = size;
    spec.onTouch = [this, onEnded = std::move(onEnded)](const eng::TouchEvent& ev) {
      if (ev.phase == eng::TouchPhase::Began) playClick();
      if (ev.phase == eng::TouchPhase::Ended) onEnded();
    };
    auto b = eng::newButton(engine_, gate_.get(), spec);
    b->x = x;
    b->y = y;
  };
  hotSpot("parentalGatePass", 100, 512 - 75, 300 + 96, [this] {
    gateState_ = kGatePassed;
    if (gateState_ == kGatePassed && gate_) gate_->visible = false;
  });
  hotSpot("parentalGateBack", 90, 512, 300 - 120, [this] { leave(true); });
}

void AppsScreen::playClick() { engine_.audio().play(click_); }

bool AppsScreen::leave(bool dropGate) {
  if (engine_.scenes().changing()) return false;
  while (group_->numChildren() > 0) group_->child(group_->numChildren() - 1)->removeSelf();
  // The back hot spot passes true and so removes the gate it belongs to from inside its own
  // callback. The button holds a reference to itself during a touch and checks removed()
  // afterwards, which lets it finish.
  if (dropGate && gate_) {
    gate_->removeSelf();
    gate_.reset();
  }
  engine_.scenes().go("main-screen", eng::Transition::Crossfade);
  return true;
}

void AppsScreen::clean() {
  engine_.audio().stopAll();
  engine_.audio().release(click_);
  // The gate is null here if it was never built or if leave(true) has already dropped it.
  if (gate_) {
    gate_->removeSelf();
    gate_.reset();
  }
}

}  // namespace menus
