// Real natural sizes of images and extents of text for the display tree.
#pragma once

#include <string>

#include "geometry.h"

namespace eng {

// Side of the square that stands in for an image that cannot be read: the
// renderer draws it as a magenta block, so a missing file shows on screen.
constexpr double kMissingImageSize = 32;

// Pixel size of an image file (a pixel is a content unit). Reads only the header
// of a PNG. Cached per path; a missing or unreadable file logs one console line
// and measures kMissingImageSize square.
Vec2 imageFileSize(const std::string& path);

// Points measure().imageSize at files under imagesDir (a file name may hold a
// sub-folder, "libs/parental-gate/x.png") and measure().textSize at measureText.
void installMeasure(const std::string& imagesDir);

}  // namespace eng
