// Image sizes from file headers, cached, and the measure hooks that use them.
#include "assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

#include "display.h"
#include "fonts.h"
#include "log.h"

namespace eng {

namespace {

// Finds an image's pixel size from its PNG header, or by decoding the whole file when that fails,
// and remembers it by path. installMeasure puts this lookup and measureText behind the hooks that
// the display factories use.
unsigned long bigEndian32(const unsigned char* p) {
  return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
         (static_cast<unsigned long>(p[2]) << 8) | static_cast<unsigned long>(p[3]);
}

// The IHDR chunk always comes first and holds width and height.
bool pngHeaderSize(const std::string& path, Vec2& out) {
  std::ifstream in(path, std::ios::binary);
  // Covers the 8-byte signature, the chunk length, the chunk type at 12, the width at 16 and the
  // height at 20.
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, h.begin())) return false;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
  out = {static_cast<double>(bigEndian32(&h[16])), static_cast<double>(bigEndian32(&h[20]))};
  return true;
}

bool decodedSize(const std::string& path, Vec2& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  out = {static_cast<double>(s->w), static_cast<double>(s->h)};
  SDL_FreeSurface(s);
  return true;
}

}  // namespace

Vec2 imageFileSize(const std::string& path) {
  // Failures are stored too, so a missing file is logged once, and a file that changes on disk
  // keeps its first size for the whole run.
  static std::map<std::string, Vec2> sizes;
  auto it = sizes.find(path);
  if (it != sizes.end()) return it->second;
  Vec2 size;
  if (!pngHeaderSize(path, size) && !decodedSize(path, size)) {
    console().line("image: cannot read " + path);
    size = {kMissingImageSize, kMissingImageSize};
  }
  sizes[path] = size;
  return size;
}

void installMeasure(const std::string& imagesDir) {
  // The folder is captured by value because the hook outlives this call.
  measure().imageSize = [imagesDir](const std::string& file) {
    return imageFileSize(imagesDir.empty() ? file : imagesDir + "/" + file);
  };
  measure().textSize = measureText;
}

}  // namespace eng
