// The Close button's look.
#include "close_button.h"

namespace eng {

// Fills in the fixed look of the button and leaves the id, the font and the release handler to the
// caller.
ButtonSpec closeButtonSpec(std::string id, std::string font,
                           std::function<void(const ButtonEvent&)> onRelease) {
  ButtonSpec close;
  close.id = std::move(id);
  close.defaultFile = "ads-button-up.png";
  close.overFile = "ads-button-press.png";
  close.width = 152;
  close.height = 43;
  close.label = "Close";
  close.font = std::move(font);
  close.fontSize = 22;
  close.labelColor = {0, 0, 0, 255};
  close.onRelease = std::move(onRelease);
  return close;
}

}  // namespace eng
