// The logical content area (1024 x 600 units, y down) letterboxed into the screen.
// Where the screen is wider or taller than the content's aspect, the extra shows as
// margins; screenOriginX/Y (zero or negative) are the content coordinates of the
// screen's top-left corner.
//
// The screen is fixed for the run: scenes place things against its origin when they
// are built. A window resized during play shows that same screen picture scaled to
// fit (PictureFit), with black bars where the aspects differ.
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

// Where the screen's picture (pictureW x pictureH pixels) lands in a drawing target
// of targetW x targetH pixels: scaled alike on both axes to fit, centred.
struct PictureFit {
  PictureFit() = default;
  PictureFit(int pictureW, int pictureH, int targetW, int targetH);

  double scale = 1;              // target pixels per picture pixel
  double left = 0, top = 0;      // the picture's top-left corner in the target
  double width = 0, height = 0;  // its extent in the target

  // True when the picture covers the target: no bars.
  bool fills(int targetW, int targetH) const {
    return left <= 0 && top <= 0 && left + width >= targetW && top + height >= targetH;
  }
  bool contains(Vec2 target) const {
    return target.x >= left && target.x < left + width && target.y >= top && target.y < top + height;
  }
  Vec2 toPicture(Vec2 target) const { return {(target.x - left) / scale, (target.y - top) / scale}; }
  // Picture pixels -> target pixels.
  Affine transform() const { return Affine::translate(left, top) * Affine::scale(scale, scale); }
};

// A point of a window of windowW x windowH points drawn on targetW x targetH pixels
// (more pixels than points on a high-density display) that shows the content
// area's picture: where it lies in content units, and whether it lies on the
// picture at all rather than in the bars beside it.
struct WindowPoint {
  Vec2 content;
  bool onPicture = false;
};
WindowPoint windowToContent(const ContentArea& area, Vec2 point, int windowW, int windowH, int targetW,
                            int targetH);

}  // namespace eng
