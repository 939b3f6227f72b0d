// The game's font by platform: every scene writes in it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/fonts.h"

namespace scenes {

inline constexpr const char* kAndroidFont = "DroidSans-Bold";
inline constexpr const char* kOtherFont = "Helvetica-Bold";
inline const char* fontFor(std::string_view platformName) {
  return platformName == "Android" ? kAndroidFont : kOtherFont;
}

// Droid Sans is missing on most desktops, and fontconfig's guess for it is a wider
// sans: the labels laid out for it would spill over their buttons.
inline std::vector<eng::FontStandIn> fontStandIns() { return {{"DroidSans", "DejaVu Sans Condensed"}}; }

}  // namespace scenes
