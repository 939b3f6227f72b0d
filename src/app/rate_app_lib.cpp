// Rate prompt: counter file, connectivity probe, rate alert.
#include "app/rate_app_lib.h"

#include "app/config.h"
#include "app/system_ui.h"
#include "engine/net_probe.h"

namespace app {

RateAppLib::RateAppLib(eng::Engine& engine, const eng::Documents& docs, eng::StorePopups& popups,
                       ProbeTarget probe)
    : engine_(engine), docs_(docs), popups_(popups), probe_(std::move(probe)) {}

bool RateAppLib::checkRatingStatus() const { return docs_.readable(config::kRatingFile); }

std::optional<int> RateAppLib::ratingOnDisk() const {
  auto content = docs_.read(config::kRatingFile);
  if (!content) return std::nullopt;
  return eng::parseWholeNumber(*content).value_or(0);
}

void RateAppLib::writeCounter(int counter) { docs_.write(config::kRatingFile, std::to_string(counter)); }

void RateAppLib::offerRating() {
  if (!promoteFlag) return;
  int counter = ratingOnDisk().value_or(0);
  if (counter == -1) return;
  counter += 1;
  if (!eng::probeTcp(probe_.host, probe_.port)) {
    writeCounter(counter);
    return;
  }
  promoteFlag = false;
  engine_.alerts().show("Please Rate This App", "How have you liked it so far?",
                        {"Rate it now", "Remind me later", "No thanks"},
                        [this, counter](const eng::AlertEvent& ev) { onAnswer(ev, counter); });
}

void RateAppLib::onAnswer(const eng::AlertEvent& ev, int counter) {
  if (ev.action != "clicked") return;
  if (ev.index == 1) {
    popups_.showRatePopup({config::kAppStoreId,
                           config::kPackage,
                           {config::kRateAndroidStores.begin(), config::kRateAndroidStores.end()}});
    counter = -1;
  } else if (ev.index != 2) {
    counter = -1;
  }
  writeCounter(counter);
  applySystemUiMode(engine_.device());
}

}  // namespace app
