// Renders the current frame off screen, with no display or window needed.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "listeners.h"

namespace eng {

class Engine;
class Renderer;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SoftwareRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// A software renderer drawing into an ARGB8888 surface at the screen's pixel size.
// Kept between frames so that its textures are loaded once; built again when the
// size changes. The engine's garbage collection frees what it no longer draws.
class OffscreenFrame {
 public:
  explicit OffscreenFrame(Engine& engine);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  // Draws the current frame; the surface stays owned here and is overwritten by
  // the next call. Null on failure, with the reason in *error.
  SDL_Surface* draw(std::string* error = nullptr);
  // Frees textures the last frame did not draw (the game's garbage collection).
  void purgeUnused();
  size_t cachedTextures() const;

 private:
  Engine& engine_;
  // Declared in the order they are built; the textures go before their renderer.
  SurfacePtr surface_;
  std::unique_ptr<SDL_Renderer, SoftwareRendererDeleter> sdl_;
  std::unique_ptr<Renderer> renderer_;
  ListenerHandle garbage_;
};

// The engine's own off-screen frame, made on first use.
OffscreenFrame& offscreenFrame(Engine& engine);

// The frame at the screen's pixel size (engine.content()), drawn by the engine's
// off-screen renderer, as a surface of its own. Null on failure, with the reason
// in *error.
SurfacePtr renderFrame(Engine& engine, std::string* error = nullptr);

// Writes the frame as a PNG. Returns an error message, or "" on success.
std::string saveScreenshot(Engine& engine, const std::string& pngFile);

// Writes an ARGB8888 surface as a PNG, compressed for speed rather than size.
// Returns an error message, or "" on success.
std::string writePng(SDL_Surface* argb, const std::string& pngFile);

}  // namespace eng
