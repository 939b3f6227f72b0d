// The logical content area (1024 x 600 units, y down) letterboxed into the screen.
// Where the screen is wider or taller than the content's aspect, the extra shows as
// margins; screenOriginX/Y (zero or negative) are the content coordinates of the
// screen's top-left corner.
#pragma once

#include "geometry.h"

namespace eng {

struct ContentArea {
  static constexpr double kWidth = 1024;
  static constexpr double kHeight = 600;

  ContentArea() = default;
  ContentArea(int pixelW, int pixelH) { resize(pixelW, pixelH); }

  void resize(int pixelW, int pixelH);

  int pixelWidth = 1024, pixelHeight = 600;
  double scale = 1;  // pixels per unit
  double screenOriginX = 0, screenOriginY = 0;
  double actualWidth = kWidth, actualHeight = kHeight;

  Vec2 toPixels(Vec2 content) const {
    return {(content.x - screenOriginX) * scale, (content.y - screenOriginY) * scale};
  }
  Vec2 toContent(Vec2 pixels) const {
    return {pixels.x / scale + screenOriginX, pixels.y / scale + screenOriginY};
  }
  // Content -> pixels as an affine map, for the renderer.
  Affine pixelTransform() const {
    return Affine::scale(scale, scale) * Affine::translate(-screenOriginX, -screenOriginY);
  }
};

}  // namespace eng
