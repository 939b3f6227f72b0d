// Rate prompt: counter file, connectivity probe, rate alert.
#include "app/rate_app_lib.h"

#include <climits>
#include <string_view>

#include "app/config.h"
#include "app/system_ui.h"
#include "engine/log.h"
#include "engine/net_probe.h"
#include "engine/numbers.h"

namespace app {

namespace {
// Someone may have edited the file by hand: a line break or a space around the
// number still reads as that number.
std::string trimmed(std::string_view text) {
  const char* space = " \t\n\r\v\f";
  auto from = text.find_first_not_of(space);
  if (from == std::string_view::npos) return {};
  auto to = text.find_last_not_of(space);
  return std::string(text.substr(from, to - from + 1));
}
}  // namespace

RateAppLib::RateAppLib(eng::Engine& engine, const eng::Documents& docs, eng::StorePopups& popups,
                       ProbeTarget probe)
    : engine_(engine), docs_(docs), popups_(popups), probe_(std::move(probe)) {}

bool RateAppLib::checkRatingStatus() const { return docs_.readable(config::kRatingFile); }

std::optional<int> RateAppLib::ratingOnDisk() const {
  auto content = docs_.read(config::kRatingFile);
  if (!content) return std::nullopt;
  return static_cast<int>(eng::parseWhole(trimmed(*content), INT_MIN, INT_MAX).value_or(0));
}

void RateAppLib::writeCounter(int counter) {
  // A file that is there but cannot be read may hold a "-1": never write over it.
  eng::FileRead now = docs_.check(config::kRatingFile);
  if (now.state == eng::FileState::Unreadable) {
    if (!reportedUnreadable_)
      eng::console().line(std::string("rate: cannot read ") + config::kRatingFile + " (" + now.why +
                          "); the counter is not saved");
    reportedUnreadable_ = true;
    return;
  }
  docs_.write(config::kRatingFile, std::to_string(counter));
}

void RateAppLib::offerRating() {
  if (!promoteFlag) return;
  int counter = ratingOnDisk().value_or(0);
  if (counter == -1) return;
  if (counter < INT_MAX) counter += 1;  // at the top of its range it stays there
  if (!eng::probeTcp(probe_.host, probe_.port, eng::kProbeTimeoutMs, probe_.resolve)) {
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
