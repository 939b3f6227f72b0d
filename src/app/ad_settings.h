// The ad networks' keys: the built-in values unless the environment or "ads.json"
// in the documents folder gives others. The keys belong to the networks' accounts and
// never go into the log or the dump (the dump shows eng::maskKey's form).
#pragma once

#include <functional>
#include <string>

#include "engine/storage.h"

namespace app {

struct AdKeys {
  std::string primarySdkKey;
  std::string fallbackAppIdAndroid;
  std::string fallbackAppIdOther;
};

// Looks up an environment variable; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

inline constexpr const char* kAdSettingsFile = "ads.json";
inline constexpr const char* kPrimarySdkKeyVar = "PLINKAROO_PRIMARY_SDK_KEY";
inline constexpr const char* kFallbackAppIdAndroidVar = "PLINKAROO_FALLBACK_APP_ID_ANDROID";
inline constexpr const char* kFallbackAppIdOtherVar = "PLINKAROO_FALLBACK_APP_ID_OTHER";

// For each key: the environment variable, else the same-named entry of ads.json
// ("primarySdkKey", "fallbackAppIdAndroid", "fallbackAppIdOther"), else the built-in
// value. A given value not in the network's form is ignored with one log line.
AdKeys loadAdKeys(const eng::Documents& docs, const EnvLookup& env);

}  // namespace app
