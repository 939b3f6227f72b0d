// Main screen build and tear-down.
#include "scenes/menus/main_screen.h"

#include "scenes/fonts.h"
#include "scenes/garbage_timer.h"

namespace menus {

// Builds the main screen from a background, logo, margin bars and tab menu, and runs a repeating
// garbage-collection timer beside it. create() makes the menu object early but builds it only once
// the bars and click sound it is given exist. clean() silences the audio, cancels the timers and
// tears the menu down.
MainScreen::MainScreen(eng::Engine& engine, RateOffer rate) : engine_(engine), rate_(std::move(rate)) {}

// Gives null before create() and again after tear-down, although menu_ still holds the object
// then.
const TabMenu* MainScreen::tabMenu() const { return menu_ && !menu_->tornDown() ? menu_.get() : nullptr; }

eng::GroupPtr MainScreen::create() {
  eng::Engine& e = engine_;
  garbage_ = scenes::startGarbageTimer(e);

  group_ = eng::newGroup(nullptr);
  menu_ = std::make_unique<TabMenu>(e);

  if (rate_.ratingFileExists()) rateOffer_ = e.timers().after(kRateOfferMs, rate_.offer);

  std::string font = scenes::fontFor(e.device().platformName);
  const double cx = eng::ContentArea::kWidth / 2, cy = eng::ContentArea::kHeight / 2;

  auto bricks = eng::newImage(e, group_.get(), "bricks.png");
  bricks->x = cx;
  bricks->y = cy;
  auto logo = eng::newImage(e, group_.get(), "plinkaroo-logo.png");
  logo->x = cx;
  logo->y = cy;

  MarginBars bars = addMarginBars(*group_);
  bars.right->name = "right margin bar";
  bars.left->name = "left margin bar";

  click_ = e.audio().load("buttonpress.wav");

  menu_->build({group_.get(), bars.left, bars.right, click_, font, false, nullptr});
  menu_->raise();
  menu_->addMoreGames();
  return group_;
}

void MainScreen::clean() {
  engine_.audio().stopAll();
  engine_.audio().release(click_);
  garbage_.cancel();
  rateOffer_.cancel();
  if (menu_) menu_->tearDown();
}

}  // namespace menus
