// Letterbox arithmetic.
#include "content_area.h"

#include <algorithm>

namespace eng {

// Picks the largest scale at which all the content fits: 1280 x 600 pixels give scale 1,
// actualWidth 1280 and screenOriginX -128.
void ContentArea::resize(int pixelW, int pixelH) {
  // At least one pixel each way keeps scale above zero for the divisions below.
  pixelWidth = std::max(1, pixelW);
  pixelHeight = std::max(1, pixelH);
  scale = std::min(pixelWidth / kWidth, pixelHeight / kHeight);
  actualWidth = pixelWidth / scale;
  actualHeight = pixelHeight / scale;
  screenOriginX = -(actualWidth - kWidth) / 2;
  screenOriginY = -(actualHeight - kHeight) / 2;
}

}  // namespace eng
