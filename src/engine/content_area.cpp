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

PictureFit::PictureFit(int pictureW, int pictureH, int targetW, int targetH) {
  double pw = std::max(1, pictureW), ph = std::max(1, pictureH);
  double tw = std::max(1, targetW), th = std::max(1, targetH);
  scale = std::min(tw / pw, th / ph);
  width = pw * scale;
  height = ph * scale;
  left = (tw - width) / 2;
  top = (th - height) / 2;
}

WindowPoint windowToContent(const ContentArea& area, Vec2 point, int windowW, int windowH, int targetW,
                            int targetH) {
  if (targetW <= 0 || targetH <= 0) {
    targetW = windowW;
    targetH = windowH;
  }
  // Points to target pixels first: on a high-density display a point spans several.
  double sx = windowW > 0 ? static_cast<double>(targetW) / windowW : 1;
  double sy = windowH > 0 ? static_cast<double>(targetH) / windowH : 1;
  Vec2 target{point.x * sx, point.y * sy};
  PictureFit fit(area.pixelWidth, area.pixelHeight, targetW, targetH);
  return {area.toContent(fit.toPicture(target)), fit.contains(target)};
}

}  // namespace eng
