// What the game may ask of the device and its system UI.
#pragma once

#include <string>

namespace eng {

struct Device {
  std::string platformName = "Linux";  // "Android" makes the game behave as on Android
  std::string model = "Desktop";
  int apiLevel = 0;  // Android API level; 0 when there is none
  int pixelWidth = 1024, pixelHeight = 600;

  // Recorded system-UI state: real phones act on these, the desktop only records.
  std::string systemUiMode;  // "", "lowProfile" or "immersiveSticky"
  bool statusBarHidden = false;
  bool exitRequested = false;

  bool isAndroid() const { return platformName == "Android"; }
};

}  // namespace eng
