// Font lookup through fontconfig and a cache of open SDL_ttf fonts.
#include "fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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

// Every family name a matched face answers to ("DejaVu Sans", "DejaVu Sans Condensed").
std::vector<std::string> families(FcPattern* p) {
  std::vector<std::string> out;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch && s; ++i)
    out.emplace_back(reinterpret_cast<const char*>(s));
  return out;
}

struct Match {
  FontFace face;
  std::vector<std::string> families;
};

// Loaded once, by whichever thread asks first; the others wait for it.
FontconfigSession& fontconfig() {
  static FontconfigSession session;
  return session;
}

Match matchPattern(const std::string& pattern) {
  Match m;
  if (!fontconfig().ok) return m;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return m;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    m.face.file = patternString(match, FC_FILE);
    m.face.family = patternString(match, FC_FAMILY);
    m.face.style = patternString(match, FC_STYLE);
    m.families = families(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return m;
}

// Family names compared the way people write them: "DroidSans" is "Droid Sans".
std::string squeezed(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Families that most desktops lack, each with an installed face of about its
// width: fontconfig's own guess for them is a wider sans, and labels laid out for
// that family would spill over their buttons.
struct StandIn {
  const char* family;
  const char* standIn;
};
constexpr StandIn kStandIns[] = {
    {"DroidSans", "DejaVu Sans Condensed"},
};

const char* standInFor(const std::string& family) {
  for (const auto& s : kStandIns)
    if (squeezed(family) == squeezed(s.family)) return s.standIn;
  return nullptr;
}

// The face for a pattern; a family that is not installed but has a stand-in gets
// the stand-in, with the same style.
FontFace matchWithStandIn(const std::string& pattern) {
  Match m = matchPattern(pattern);
  auto colon = pattern.find(':');
  std::string family = pattern.substr(0, colon);
  const char* standIn = standInFor(family);
  if (!standIn) return m.face;
  for (const auto& f : m.families)
    if (squeezed(f) == squeezed(family)) return m.face;
  Match s = matchPattern(standIn + (colon == std::string::npos ? std::string() : pattern.substr(colon)));
  return s.face.file.empty() ? m.face : s.face;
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
  FontFace face = matchWithStandIn(fontPattern(name.empty() ? kFallbackPattern : name));
  if (face.file.empty()) face = matchPattern(kFallbackPattern).face;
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
