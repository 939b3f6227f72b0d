// Font names as the game gives them ("Family-Style") resolved to installed fonts, and text
// measured the way the renderer draws it.
#pragma once

#include <string>
#include <thread>

#include "geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// An installed font face as fontconfig reports it.
struct FontFace {
  std::string file;
  std::string family;
  std::string style;
};

// "Family-Style" becomes "Family:style=Style" (fontconfig would take "-Bold" for a
// size); names with a ':' or without a '-' pass through unchanged.
std::string fontPattern(const std::string& name);

// The installed face for a font name, falling back to a bold sans-serif. A family
// that is missing but has a stand-in of its width ("DroidSans": DejaVu Sans
// Condensed) gets the stand-in. Cached.
// The file is empty only when the machine has no usable font at all.
const FontFace& resolveFont(const std::string& name);

// The font opened at a pixel size, cached by (file, size); null when none opens.
// Starts SDL_ttf on first use; needs no video device.
TTF_Font* openFont(const std::string& name, int pixelSize);

// Reads fontconfig's configuration on a worker thread while the caller goes on
// (it takes several milliseconds, and the first text measured waits for it).
// Joins the worker when it goes.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread worker_;
};

// Extent of a line of text in content units at a size in content units: the
// width as drawn, the height the font's line height.
Vec2 measureText(const std::string& font, double size, const std::string& text);

}  // namespace eng
