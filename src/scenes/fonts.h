// The game's font by platform: every scene writes in it.
#pragma once

#include <string_view>

namespace scenes {

inline constexpr const char* kAndroidFont = "DroidSans-Bold";
inline constexpr const char* kOtherFont = "Helvetica-Bold";
inline const char* fontFor(std::string_view platformName) {
  return platformName == "Android" ? kAndroidFont : kOtherFont;
}

}  // namespace scenes
