// Font lookup through fontconfig and a cache of open SDL_ttf fonts.
#include "fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "log.h"

namespace eng {

namespace {

const char* kFallbackPattern = "sans-serif:bold";

std::string patternString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

// fontconfig's configuration stays loaded until exit, then is released.
struct FontconfigSession {
  bool ok = FcInit() == FcTrue;
  ~FontconfigSession() {
    if (ok) FcFini();
  }
};

// Loaded once, by whichever thread asks first; the others wait for it.
FontconfigSession& fontconfig() {
  static FontconfigSession session;
  return session;
}

FontFace matchPattern(const std::string& pattern) {
  FontFace face;
  if (!fontconfig().ok) return face;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return face;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    face.file = patternString(match, FC_FILE);
    face.family = patternString(match, FC_FAMILY);
    face.style = patternString(match, FC_STYLE);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return face;
}

// Open fonts live until exit; SDL_ttf is started on first use.
class FontCache {
 public:
  ~FontCache() {
    for (auto& [key, font] : fonts_)
      if (font) TTF_CloseFont(font);
    if (started_) TTF_Quit();
  }

  TTF_Font* get(const std::string& file, int px) {
    if (file.empty() || !start()) return nullptr;
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) console().line("font: cannot open " + file + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
  }

 private:
  bool start() {
    if (started_) return true;
    if (TTF_Init() != 0) {
      console().line(std::string("font: SDL_ttf failed to start: ") + TTF_GetError());
      return false;
    }
    started_ = true;
    return true;
  }

  bool started_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

FontCache& fontCache() {
  static FontCache cache;
  return cache;
}

}  // namespace

FontWarmUp::FontWarmUp() : worker_([] { fontconfig(); }) {}

FontWarmUp::~FontWarmUp() {
  if (worker_.joinable()) worker_.join();
}

std::string fontPattern(const std::string& name) {
  if (name.find(':') != std::string::npos) return name;
  auto dash = name.rfind('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == name.size()) return name;
  return name.substr(0, dash) + ":style=" + name.substr(dash + 1);
}

const FontFace& resolveFont(const std::string& name) {
  static std::map<std::string, FontFace> resolved;
  auto it = resolved.find(name);
  if (it != resolved.end()) return it->second;
  FontFace face = matchPattern(fontPattern(name.empty() ? kFallbackPattern : name));
  if (face.file.empty()) face = matchPattern(kFallbackPattern);
  if (face.file.empty()) console().line("font: no installed font for \"" + name + "\"");
  return resolved.emplace(name, std::move(face)).first->second;
}

TTF_Font* openFont(const std::string& name, int pixelSize) {
  return fontCache().get(resolveFont(name).file, std::clamp(pixelSize, 1, 2000));
}

Vec2 measureText(const std::string& font, double size, const std::string& text) {
  if (size <= 0) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(size)));
  TTF_Font* f = openFont(font, px);
  // Without a font, a rough guess keeps layout working.
  if (!f) return {0.5 * size * static_cast<double>(text.size()), size};
  int w = 0, h = 0;
  if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  double k = size / px;
  return {w * k, TTF_FontHeight(f) * k};
}

}  // namespace eng
