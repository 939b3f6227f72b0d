// Font names as the game gives them ("Family-Style") resolved to installed fonts, and text
// measured the way the renderer draws it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "background.h"
#include "geometry.h"
#include "listeners.h"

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

// A family that most desktops lack, and an installed family of about its width to
// use in its place. Names compare without spaces, dashes or case.
struct FontStandIn {
  std::string family;
  std::string standIn;
};

// One engine's fonts: names resolved to installed faces, the faces opened at the
// sizes asked for, and text measured the way the renderer draws it.
class Fonts {
 public:
  explicit Fonts(std::vector<FontStandIn> standIns = {});
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The installed face for a font name, falling back to a bold sans-serif. A family
  // that is missing but has a stand-in gets the stand-in, with the same style.
  // Cached. The file is empty only when the machine has no usable font at all.
  const FontFace& resolve(const std::string& name);

  // The font opened at a pixel size, cached by (file, size); null when none opens.
  // Starts SDL_ttf on first use; needs no video device.
  TTF_Font* open(const std::string& name, int pixelSize);

  // Extent of a line of text in content units at a size in content units: the
  // width as drawn, the height the font's line height.
  Vec2 measureText(const std::string& font, double size, const std::string& text);

 private:
  FontFace matchWithStandIn(const std::string& pattern) const;
  bool startTtf();

  std::vector<FontStandIn> standIns_;
  std::map<std::string, FontFace> resolved_;
  bool ttfStarted_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

// Reads fontconfig's configuration on a thread of its own while the caller goes on
// (it takes several milliseconds, and the first text measured waits for it). One of
// the engine's background services: a quiet scope ends the thread. Started while
// one lasts, or when no thread can be had, it reads the configuration where it is
// asked. A failure of the reading is one log line, told on the owner's thread; the
// first text measured then reads the configuration itself.
class FontWarmUp {
 public:
  using Work = std::function<void()>;
  // Starts a thread running the function; may throw (std::system_error when the
  // system has no thread to give).
  using ThreadMaker = std::function<std::thread(std::function<void()>)>;

  // Empty work: read fontconfig's configuration. Empty maker: std::thread.
  explicit FontWarmUp(BackgroundWork& background, Work work = {}, ThreadMaker makeThread = {});
  ~FontWarmUp() { finish(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Waits for the thread to end, then logs a failure of the work.
  void finish();

 private:
  void run() noexcept;  // the work, a failure kept in failure_
  void report();

  Work work_;
  std::string failure_;  // written by the thread before it ends, read after the join
  std::thread worker_;
  ListenerHandle finishOnQuiet_;
};

}  // namespace eng
