// The scene table: every name the scene manager knows.
#include "app/scene_registry.h"

#include "app/main.h"
#include "app/main_copy.h"
#include "app/main_copy_2.h"
#include "libs/parental-gate/gate1.h"
#include "scenes/menus/apps_screen.h"
#include "scenes/menus/apps_screen_orig.h"
#include "scenes/menus/loading_scene.h"
#include "scenes/menus/main_screen.h"
#include "scenes/play_scenes.h"

namespace app {

namespace {

// Loading the reusable gate by name: it builds the hidden gate, and nothing else.
class GateModule : public eng::Scene {
 public:
  explicit GateModule(eng::Engine& engine) : gate_(engine) {}
  eng::GroupPtr create() override { return eng::newGroup(nullptr); }
  void clean() override {}
  parental_gate::Gate1& gate() { return gate_; }

 private:
  parental_gate::Gate1 gate_;
};

// The range context every play scene gets: the engine and the rate prompt's offer.
range::RangeContext rangeContext(App& a) {
  App* app = &a;
  range::RangeContext ctx;
  ctx.engine = &a.engine();
  ctx.offerRating = [app] { app->rateAppLib().offerRating(); };
  return ctx;
}

std::vector<SceneEntry> buildTable() {
  std::vector<SceneEntry> t;
  t.push_back({"main-screen", [](App& a) {
                 RateAppLib* rate = &a.rateAppLib();
                 return std::make_unique<menus::MainScreen>(
                     a.engine(), menus::RateOffer{[rate] { return rate->checkRatingStatus(); },
                                                  [rate] { rate->offerRating(); }});
               }});
  for (const auto& entry : menus::loadingScenes()) {
    t.push_back({entry.name, [target = entry.target](App& a) {
                   AdPacing& pacing = a.adPacing();
                   return std::make_unique<menus::LoadingScene>(a.engine(), target,
                                                                [&pacing] { pacing.showAdFunction(); });
                 }});
  }
  for (const auto& row : play::playScenes())
    if (row.make) t.push_back({row.name, [&row](App& a) { return row.build(rangeContext(a)); }});
  t.push_back({"apps-screen", [](App& a) {
                 return std::make_unique<menus::AppsScreen>(a.engine(), a.storePopups(), true);
               }});
  // Spare modules: they ship, and load by name, but nothing in the game enters them.
  t.push_back(
      {"apps-screen orig", [](App& a) { return menus::makeAppsScreenOrig(a.engine(), a.storePopups()); }});
  t.push_back({"libs.parental-gate.gate1", [](App& a) { return std::make_unique<GateModule>(a.engine()); }});
  t.push_back({"main copy", [](App& a) { return makeMainCopy(a.engine()); }});
  t.push_back({"main copy 2", [](App& a) { return makeMainCopy2(a.engine()); }});
  return t;
}

}  // namespace

const std::vector<SceneEntry>& sceneTable() {
  static const std::vector<SceneEntry> table = buildTable();
  return table;
}

void registerScenes(App& app) {
  for (const auto& entry : sceneTable()) {
    auto make = entry.make;
    App* a = &app;
    app.engine().scenes().add(entry.name, [make, a] { return make(*a); });
  }
}

}  // namespace app
