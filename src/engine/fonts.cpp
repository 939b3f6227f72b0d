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

// Every family name a matched face answers to (a condensed face also answers to its
// wider family's name).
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

// Family names compared the way people write them: "LiberationSans" is "Liberation Sans".
std::string squeezed(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

FontWarmUp::FontWarmUp(BackgroundWork& background, Work work, ThreadMaker makeThread)
    : work_(work ? std::move(work) : [] { fontconfig(); }) {
  if (background.threadsAllowed()) {
    try {
      auto body = [this] { run(); };
      worker_ = makeThread ? makeThread(body) : std::thread(body);
    } catch (const std::exception& e) {
      console().line(std::string("fonts: no thread to read the font configuration ahead (") + e.what() +
                     "); reading it here");
    } catch (...) {
      console().line("fonts: no thread to read the font configuration ahead; reading it here");
    }
  }
  if (worker_.joinable()) {
    finishOnQuiet_ = background.add([this] { finish(); });
  } else {
    run();
    report();
  }
}

void FontWarmUp::run() noexcept {
  try {
    work_();
    return;
  } catch (const std::exception& e) {
    try {
      failure_ = e.what();
    } catch (...) {
    }
  } catch (...) {
  }
  if (failure_.empty()) failure_ = "unknown error";  // short enough to need no memory
}

void FontWarmUp::report() {
  if (failure_.empty()) return;
  console().line("fonts: cannot read the font configuration ahead (" + failure_ +
                 "); the first text measured reads it");
  failure_.clear();
}

void FontWarmUp::finish() {
  if (worker_.joinable()) worker_.join();
  report();
}

std::string fontPattern(const std::string& name) {
  if (name.find(':') != std::string::npos) return name;
  auto dash = name.rfind('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == name.size()) return name;
  return name.substr(0, dash) + ":style=" + name.substr(dash + 1);
}

Fonts::Fonts(std::vector<FontStandIn> standIns) : standIns_(std::move(standIns)) {}

Fonts::~Fonts() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  // SDL_ttf counts its starts: it stops with the last engine's fonts.
  if (ttfStarted_) TTF_Quit();
}

// fontconfig's own guess for a missing family is often a wider sans, and labels
// laid out for that family would spill over their buttons: a stand-in of its
// width is used instead.
FontFace Fonts::matchWithStandIn(const std::string& pattern) const {
  Match m = matchPattern(pattern);
  auto colon = pattern.find(':');
  std::string family = pattern.substr(0, colon);
  auto s = std::find_if(standIns_.begin(), standIns_.end(),
                        [&](const FontStandIn& f) { return squeezed(f.family) == squeezed(family); });
  if (s == standIns_.end()) return m.face;
  for (const auto& f : m.families)
    if (squeezed(f) == squeezed(family)) return m.face;
  Match in = matchPattern(s->standIn + (colon == std::string::npos ? std::string() : pattern.substr(colon)));
  return in.face.file.empty() ? m.face : in.face;
}

const FontFace& Fonts::resolve(const std::string& name) {
  auto it = resolved_.find(name);
  if (it != resolved_.end()) return it->second;
  FontFace face = matchWithStandIn(fontPattern(name.empty() ? kFallbackPattern : name));
  if (face.file.empty()) face = matchPattern(kFallbackPattern).face;
  if (face.file.empty()) console().line("font: no installed font for \"" + name + "\"");
  return resolved_.emplace(name, std::move(face)).first->second;
}

bool Fonts::startTtf() {
  if (ttfStarted_) return true;
  if (TTF_Init() != 0) {
    console().line(std::string("font: SDL_ttf failed to start: ") + TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  return true;
}

TTF_Font* Fonts::open(const std::string& name, int pixelSize) {
  const std::string& file = resolve(name).file;
  if (file.empty() || !startTtf()) return nullptr;
  auto key = std::make_pair(file, std::clamp(pixelSize, 1, 2000));
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), key.second);
  if (!f) console().line("font: cannot open " + file + ": " + TTF_GetError());
  open_[key] = f;
  return f;
}

Vec2 Fonts::measureText(const std::string& font, double size, const std::string& text) {
  if (size <= 0) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(size)));
  TTF_Font* f = open(font, px);
  // Without a font, a rough guess keeps layout working.
  if (!f) return {0.5 * size * static_cast<double>(text.size()), size};
  int w = 0, h = 0;
  if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  double k = size / px;
  return {w * k, TTF_FontHeight(f) * k};
}

}  // namespace eng
