// Start-up order, the margin images and the app's dump sections.
#include "app/main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/config.h"
#include "app/scene_registry.h"
#include "app/system_ui.h"
#include "engine/log.h"
#include "scenes/close_button.h"
#include "scenes/fonts.h"
#include "scenes/menus/tab_menu.h"

namespace app {

namespace {

void placeMarginImages(eng::Group& stage) {
  const double w = eng::ContentArea::kWidth, h = eng::ContentArea::kHeight;
  auto right = eng::newImageRect(&stage, "ends-1.png", 256, 768);
  right->x = w + 128;
  right->y = h / 2;
  right->name = "right margin image";
  auto left = eng::newImageRect(&stage, "ends-1.png", 256, 768);
  left->x = -128;
  left->y = h / 2;
  left->name = "left margin image";
}

eng::AdMode adModeFrom(const std::string& text) {
  eng::AdMode m = eng::AdMode::Fill;
  if (!eng::parseAdMode(text, m)) eng::parseAdMode(config::kDefaultAdsMode, m);
  return m;
}

}  // namespace

App::App(eng::Engine& engine) : engine_(engine) {}

App::~App() {
  // The scenes' tear-down reaches what the game holds (the store, the ad pacing):
  // it runs while all of it is still here, however the game goes.
  try {
    engine_.scenes().close();
  } catch (const std::exception& e) {
    eng::console().line(std::string("scenes: a tear-down failed as the game ended: ") + e.what());
  } catch (...) {
    eng::console().line("scenes: a tear-down failed as the game ended");
  }
}

const char* App::font() const { return scenes::fontFor(engine_.device().platformName); }

void App::run(const LaunchOptions& options) {
  eng::Device& device = engine_.device();

  // 1. Every console line goes out at once.
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  // 2. System bars.
  if (device.isAndroid())
    applySystemUiMode(device);
  else
    device.statusBarHidden = true;

  // 3. Shared modules: the scene manager (the engine's), the rate prompt, then the
  //    store. The table printer needs no loading.
  docs_ = std::make_unique<eng::Documents>(options.docsDir, config::kOrganisation, config::kAppName);
  if (!docs_->unavailable().empty())
    eng::console().line("documents: " + docs_->unavailable() +
                        "; running on the defaults without saving (give a folder with --docs DIR)");
  else if (options.writeInBackground)
    docs_->writeInBackground(engine_.background());
  ProbeTarget probe{options.probeHost.empty() ? config::kProbeHost : options.probeHost,
                    options.probePort > 0 ? options.probePort : config::kProbePort, options.probeResolver};
  rateAppLib_ = std::make_unique<RateAppLib>(engine_, *docs_, popups_, probe);

  // 4. The store with its defaults.
  store_ = std::make_unique<eng::KeyValueStore>(
      *docs_, config::kStoreFile,
      nlohmann::json{{"adCount", config::kDefaultAdCount}, {"showAdNum", config::kDefaultShowAdNum}});
  // Every scene by name; registering builds nothing, and here whatever a play
  // scene's registration needs (the rate prompt) already exists.
  registerScenes(*this);

  // 5. The root group.
  root_ = eng::newGroup(&engine_.stage());
  root_->name = "root";

  // 6. The back key, Android only.
  if (device.isAndroid()) backKey_ = std::make_unique<BackKey>(engine_);

  // 7 and 8. Ad networks (fall-back first) and the pacing operations.
  ads_ = std::make_unique<eng::Ads>(engine_, adModeFrom(options.adsMode),
                                    eng::AdProviders{config::kPrimaryProvider, config::kFallbackProvider});
  pacing_ = std::make_unique<AdPacing>(engine_, *store_, *ads_);
  pacing_->initNetworks(loadAdKeys(*docs_, [](const char* name) { return std::getenv(name); }));

  addDumpSections();

  // 9. Margin images on the stage, above the root group and so above every scene.
  placeMarginImages(engine_.stage());

  // 10. The scene manager's view into the root group, and the first scene.
  root_->insert(engine_.scenes().view());
  engine_.scenes().go(options.firstScene.empty() ? "main-screen" : options.firstScene, eng::Transition::None);
}

void App::addDumpSections() {
  engine_.addDumpSection("store", [this] { return store_->contents(); });
  engine_.addDumpSection("rating", [this]() -> nlohmann::json {
    auto r = rateAppLib_->ratingOnDisk();
    return r ? nlohmann::json(*r) : nlohmann::json(nullptr);
  });
  engine_.addDumpSection("promoteFlag", [this] { return nlohmann::json(rateAppLib_->promoteFlag); });
  engine_.addDumpSection("ads", [this] { return ads_->dump(); });
  engine_.addDumpSection("systemUiMode", [this]() -> nlohmann::json {
    const auto& mode = engine_.device().systemUiMode;
    return mode.empty() ? nlohmann::json(nullptr) : nlohmann::json(mode);
  });
  engine_.addDumpSection("exitRequested", [this] { return nlohmann::json(engine_.device().exitRequested); });
  engine_.addDumpSection("backButtonActive", [this]() -> nlohmann::json {
    return backKey_ ? nlohmann::json(backKey_->backButtonActive) : nlohmann::json(nullptr);
  });
  engine_.addDumpSection("menuState", [this]() -> nlohmann::json {
    auto* host = dynamic_cast<menus::TabMenuHost*>(engine_.scenes().current());
    const menus::TabMenu* menu = host ? host->tabMenu() : nullptr;
    return menu ? nlohmann::json(menu->state()) : nlohmann::json(nullptr);
  });
}

eng::GameInfo gameInfo() {
  eng::GameInfo info;
  info.program = config::kProgramName;
  useGameNames(info.engine);
#ifdef PLINKAROO_ASSETS_DIR
  info.builtInAssets = PLINKAROO_ASSETS_DIR;
#endif
  return info;
}

void useGameNames(eng::EngineOptions& options) {
  options.windowTitle = config::kAppName;
  options.defaultFont = config::kEngineFont;
  options.closeButton = scenes::closeButtonLook();
  options.fontStandIns = scenes::fontStandIns();
}

std::unique_ptr<App> start(eng::Engine& engine, const LaunchOptions& options) {
  auto app = std::make_unique<App>(engine);
  app->run(options);
  return app;
}

}  // namespace app
