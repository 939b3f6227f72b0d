// Real natural sizes of images and extents of text for the display tree.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "display.h"
#include "geometry.h"

namespace eng {

// Side of the square that stands in for an image that cannot be read: the
// renderer draws it as a magenta block, so a missing file shows on screen.
constexpr double kMissingImageSize = 32;

class Fonts;

// Pixel sizes (a pixel is a content unit) of the image files under one folder; a
// file name may hold a sub-folder ("libs/parental-gate/x.png"). Reads only the
// header of a PNG, once per file; a missing or unreadable file logs one console
// line and measures kMissingImageSize square.
class ImageSizes {
 public:
  explicit ImageSizes(std::string imagesDir) : dir_(std::move(imagesDir)) {}
  Vec2 of(const std::string& file);

 private:
  std::string dir_;
  std::map<std::string, Vec2> sizes_;
};

// Images measured from the files under imagesDir, text with the fonts given.
Measure fileMeasure(const std::string& imagesDir, std::shared_ptr<Fonts> fonts);

}  // namespace eng
