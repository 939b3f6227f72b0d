// The Android system-UI mode rule, applied at start-up and after dialogs and ads.
#pragma once

#include <string>

#include "engine/device.h"

namespace app {

// "lowProfile" below API level 19, "immersiveSticky" at 19 or above or when the
// device reports no level.
std::string systemUiModeFor(const eng::Device& device);

// Sets the mode on Android; does nothing on any other platform.
void applySystemUiMode(eng::Device& device);

}  // namespace app
