// Renders the current frame off screen, with no display or window needed.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace eng {

class Engine;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The frame at the screen's pixel size (engine.content()), drawn by the software
// renderer into an ARGB8888 surface. Null on failure, with the reason in *error.
SurfacePtr renderFrame(Engine& engine, std::string* error = nullptr);

// Writes the frame as a PNG. Returns an error message, or "" on success.
std::string saveScreenshot(Engine& engine, const std::string& pngFile);

}  // namespace eng
