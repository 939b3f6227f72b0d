// Recorded store popups.
#include "store_popups.h"

#include "log.h"

namespace eng {

// Turns popup requests into JSON objects, logs them and appends them to one list. Logging comes
// first because the move gives the entry away.
void StorePopups::record(nlohmann::json entry) {
  console().line("store popup: " + entry.dump());
  requests_.push_back(std::move(entry));
}

void StorePopups::showRatePopup(const RatePopupRequest& r) {
  // Each inner pair starts with a string, which makes the JSON library build an object and not an
  // array.
  record({{"popup", "rate"},
          {"iOSAppId", r.iOSAppId},
          {"androidPackageName", r.androidPackageName},
          {"supportedAndroidStores", r.supportedAndroidStores}});
}

void StorePopups::showStorePage(const StorePageRequest& r) {
  record({{"popup", "storePage"},
          {"nookEAN", r.nookEAN},
          {"iOSAppId", r.iOSAppId},
          {"androidPackageName", r.androidPackageName},
          {"supportedAndroidStores", r.supportedAndroidStores}});
}

}  // namespace eng
