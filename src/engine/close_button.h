// The "Close" button of a full-screen panel (the more-games screen, an ad's
// placeholder): the ads button images at 152 x 43 with a black 22-point label.
#pragma once

#include <functional>
#include <string>

#include "widgets.h"

namespace eng {

ButtonSpec closeButtonSpec(std::string id, std::string font,
                           std::function<void(const ButtonEvent&)> onRelease);

}  // namespace eng
