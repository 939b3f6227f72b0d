// The scene `main-screen`: bricks, the title logo, the tab menu and the rate offer.
#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "scenes/menus/tab_menu.h"

namespace menus {

// What the main screen asks of the rate prompt: whether its rating file exists yet,
// and the offer itself.
struct RateOffer {
  std::function<bool()> ratingFileExists;
  std::function<void()> offer;
};

class MainScreen : public eng::Scene, public TabMenuHost {
 public:
  static constexpr double kRateOfferMs = 2000;

  MainScreen(eng::Engine& engine, RateOffer rate);

  eng::GroupPtr create() override;
  void clean() override;
  const TabMenu* tabMenu() const override;

  bool rateOfferPending() const { return rateOffer_.pending(); }

 private:
  eng::Engine& engine_;
  RateOffer rate_;
  eng::GroupPtr group_;
  std::unique_ptr<TabMenu> menu_;
  eng::TimerHandle garbage_;
  eng::TimerHandle rateOffer_;
  eng::SoundPtr click_;
};

}  // namespace menus
