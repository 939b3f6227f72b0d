// Start-up: runs once at launch and holds what lasts for the whole run.
#pragma once

#include <memory>
#include <string>

#include "app/ad_pacing.h"
#include "app/back_key.h"
#include "app/launch_options.h"
#include "app/rate_app_lib.h"
#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/game_info.h"
#include "engine/storage.h"
#include "engine/store_popups.h"

namespace app {

// The run's shared state: the store, the ad pacing, the rate prompt and the Android
// flags. Scenes reach it through the scene registry's factories.
class App {
 public:
  explicit App(eng::Engine& engine);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  eng::Engine& engine() { return engine_; }
  const eng::Documents& documents() const { return *docs_; }
  eng::KeyValueStore& store() { return *store_; }
  eng::Ads& ads() { return *ads_; }
  AdPacing& adPacing() { return *pacing_; }
  RateAppLib& rateAppLib() { return *rateAppLib_; }
  eng::StorePopups& storePopups() { return popups_; }
  // Android only; null elsewhere.
  BackKey* backKey() { return backKey_.get(); }
  const eng::GroupPtr& rootGroup() const { return root_; }
  // The bold system font of this platform.
  const char* font() const;

 private:
  friend std::unique_ptr<App> start(eng::Engine&, const LaunchOptions&);
  void run(const LaunchOptions& options);
  void addDumpSections();

  eng::Engine& engine_;
  eng::StorePopups popups_;
  std::unique_ptr<eng::Documents> docs_;
  std::unique_ptr<RateAppLib> rateAppLib_;
  std::unique_ptr<eng::KeyValueStore> store_;
  eng::GroupPtr root_;
  std::unique_ptr<BackKey> backKey_;
  std::unique_ptr<eng::Ads> ads_;
  std::unique_ptr<AdPacing> pacing_;
};

// The game's names as the runner and the engine use them; the source tree's assets
// are the last place looked in.
eng::GameInfo gameInfo();
// Sets what the game gives its engine: the window title, the engine's font, the
// Close button's look and the font stand-ins (also for engines made without the
// runner).
void useGameNames(eng::EngineOptions& options);

// Runs the start-up order and shows the first scene. Keep the result alive for as
// long as the engine runs frames; dropping it after the engine is gone is safe.
std::unique_ptr<App> start(eng::Engine& engine, const LaunchOptions& options = {});

}  // namespace app
