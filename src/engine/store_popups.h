// App-store popups. The desktop has no store: each request is written to the console
// with every field and kept for the state dump, and nothing else happens.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

struct RatePopupRequest {
  std::string iOSAppId;
  std::string androidPackageName;
  std::vector<std::string> supportedAndroidStores;
};

struct StorePageRequest {
  std::string nookEAN;
  std::string iOSAppId;
  std::string androidPackageName;
  std::vector<std::string> supportedAndroidStores;
};

class StorePopups {
 public:
  void showRatePopup(const RatePopupRequest& r);
  void showStorePage(const StorePageRequest& r);

  // Every request so far, oldest first: {"popup": "rate"|"storePage", fields...}.
  const std::vector<nlohmann::json>& requests() const { return requests_; }

 private:
  void record(nlohmann::json entry);
  std::vector<nlohmann::json> requests_;
};

}  // namespace eng
