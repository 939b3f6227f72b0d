// The system-UI mode rule.
#include "app/system_ui.h"

namespace app {

std::string systemUiModeFor(const eng::Device& device) {
  // A level of 0 means none was reported; without this test 0 would pass as below 19 and give
  // "lowProfile".
  bool reportsLevel = device.apiLevel > 0;
  return reportsLevel && device.apiLevel < 19 ? "lowProfile" : "immersiveSticky";
}

void applySystemUiMode(eng::Device& device) {
  if (!device.isAndroid()) return;
  device.systemUiMode = systemUiModeFor(device);
}

}  // namespace app
