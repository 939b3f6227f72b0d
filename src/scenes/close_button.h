// The look of the "Close" button on a full-screen panel (the more-games screen, an
// ad's placeholder): the ads button images at 152 x 43 with a black 22-point label.
#pragma once

#include "engine/widgets.h"

namespace scenes {

inline eng::ButtonSpec closeButtonLook() {
  eng::ButtonSpec close;
  close.defaultFile = "ads-button-up.png";
  close.overFile = "ads-button-press.png";
  close.width = 152;
  close.height = 43;
  close.label = "Close";
  close.fontSize = 22;
  close.labelColor = {0, 0, 0, 255};
  return close;
}

}  // namespace scenes
