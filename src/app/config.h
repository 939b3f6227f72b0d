// The app's fixed settings.
#pragma once

#include <array>
#include <string_view>

namespace app::config {

inline constexpr const char* kAppName = "Plinkaroo";  // also the window's title
inline constexpr const char* kProgramName = "plinkaroo";
// The per-user data folder is <data>/<organisation>/<app name>.
inline constexpr const char* kOrganisation = "fennowick";
inline constexpr const char* kVersion = "1.6";
inline constexpr const char* kPackage = "com.fennowick.plinkaroofree";
inline constexpr const char* kBuildMode = "release";

// What alerts and ad placeholders write in, on every platform (the scenes' own
// font, by platform, is in scenes/fonts.h).
inline constexpr const char* kEngineFont = "Helvetica-Bold";

// The persisted key-value store and its defaults.
inline constexpr const char* kStoreFile = "store.json";
inline constexpr int kDefaultAdCount = 4;
inline constexpr int kDefaultShowAdNum = 6;

// Ad networks. Placeholder values in the form the networks hand out. They are only the
// defaults: the environment or "ads.json" gives the real ones (app/ad_settings.h).
inline constexpr const char* kDefaultAdsMode = "fill";
inline constexpr const char* kFallbackAppIdAndroid = "5f1a2b3c4d5e6f7a8b9c0d1e";
inline constexpr const char* kFallbackAppIdOther = "6a7b8c9d0e1f2a3b4c5d6e7f";
inline constexpr const char* kPrimaryProvider = "kestrel";
inline constexpr const char* kFallbackProvider = "wren";
inline constexpr std::string_view kPrimarySdkKey =
    "PlaceholderSdkKey-replace_with_the_network_issued_key-0123456789abcdefABCDEF0123456789";
static_assert(std::string_view(kFallbackAppIdAndroid).size() == 24);
static_assert(std::string_view(kFallbackAppIdOther).size() == 24);
static_assert(kPrimarySdkKey.size() == 86);

// Rate prompt.
inline constexpr const char* kRatingFile = "appRate.txt";
inline constexpr const char* kProbeHost = "www.fennowick.example";
inline constexpr int kProbePort = 80;
inline constexpr const char* kAppStoreId = "1000000016";
inline constexpr std::array<const char*, 3> kRateAndroidStores = {"google", "samsung", "amazon"};

}  // namespace app::config
