// Ad pacing: count loading scenes in the store and ask for an interstitial once the
// count reaches the threshold; the fall-back network steps in when the primary fails.
#pragma once

#include "app/ad_settings.h"
#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/storage.h"

namespace app {

class AdPacing {
 public:
  AdPacing(eng::Engine& engine, eng::KeyValueStore& store, eng::Ads& ads);

  // Initialises the fall-back network, then the primary one.
  void initNetworks(const AdKeys& keys);

  // One pacing step; each loading scene calls it once while it is built.
  void showAdFunction();
  // Asks the primary network to load an ad.
  void showAd();
  // Shows the fall-back network's interstitial, with the back button disabled.
  void showAd2();
  // Does nothing; nothing calls it.
  void hideAd() {}

 private:
  void onPrimaryEvent(const eng::AdEvent& ev);
  void onFallbackEvent(const eng::AdEvent& ev);
  void adEnded();

  eng::Engine& engine_;
  eng::KeyValueStore& store_;
  eng::Ads& ads_;
};

}  // namespace app
