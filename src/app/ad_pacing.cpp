// Ad pacing and the two networks' event handlers.
#include "app/ad_pacing.h"

#include <cctype>
#include <cmath>

#include "app/config.h"
#include "app/system_ui.h"
#include "engine/log.h"
#include "engine/table_printer.h"

namespace app {

namespace {
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// A missing key or a non-string value gives an empty string, so the handlers' comparisons fail to
// match instead of get throwing.
std::string text(const eng::AdEvent& ev, const char* key) {
  auto it = ev.find(key);
  return it != ev.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

AdPacing::AdPacing(eng::Engine& engine, eng::KeyValueStore& store, eng::Ads& ads)
    : engine_(engine), store_(store), ads_(ads) {}

void AdPacing::initNetworks(const AdKeys& keys) {
  const std::string& appId =
      engine_.device().isAndroid() ? keys.fallbackAppIdAndroid : keys.fallbackAppIdOther;
  // Both callbacks capture this, so the object must stay at its address for as long as either
  // network can deliver events.
  ads_.fallback().init(appId, {{"provider", config::kFallbackProvider}},
                       [this](const eng::AdEvent& ev) { onFallbackEvent(ev); });
  ads_.primary().init(keys.primarySdkKey, {{"verboseLogging", false}},
                      [this](const eng::AdEvent& ev) { onPrimaryEvent(ev); });
}

void AdPacing::showAdFunction() {
  double count = store_.number("adCount") + 1;
  store_.set("adCount", count == std::floor(count) ? nlohmann::json(static_cast<long long>(count))
                                                   : nlohmann::json(count));
  // The count is cleared only in adEnded, so once the threshold is met each further call asks
  // again: with showAdNum 3, a stored 2 becomes 3 and loads, and if no ad ends the next call makes
  // 4 and loads again.
  if (count >= store_.number("showAdNum")) showAd();
}

void AdPacing::showAd() { ads_.primary().load(); }

void AdPacing::showAd2() { ads_.fallback().show({{"backButtonDisabled", true}}); }

void AdPacing::adEnded() {
  store_.set("adCount", 0);
  applySystemUiMode(engine_.device());
}

void AdPacing::onPrimaryEvent(const eng::AdEvent& ev) {
  eng::console().line(upper(ads_.primary().name()) + " EVENT: " + eng::printTable(ev));
  std::string phase = text(ev, "phase");
  if (phase == "loaded") {
    // showAd only asks for the load; the ad is put up here, once the network reports it ready.
    ads_.primary().show({});
  } else if (phase == "hidden" || phase == "playbackEnded") {
    adEnded();
  } else if (phase == "failed") {
    // adCount keeps its value here and goes back to 0 when the fall-back network reports adEnd.
    showAd2();
  }
  // "init", "displayed", "playbackBegan", "clicked", "declinedToView", the
  // validation phases and anything else: nothing to do.
}

void AdPacing::onFallbackEvent(const eng::AdEvent& ev) {
  eng::console().line(eng::printTable(ev));
  if (text(ev, "type") == "adEnd") adEnded();
}

}  // namespace app
