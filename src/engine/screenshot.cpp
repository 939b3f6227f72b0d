// Off-screen frames: a software renderer drawing into a plain surface.
#include "screenshot.h"

#include <SDL_image.h>

#include "engine.h"
#include "renderer.h"

namespace eng {

namespace {

struct SoftwareRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

SurfacePtr renderFrame(Engine& engine, std::string* error) {
  const ContentArea& area = engine.content();
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, area.pixelWidth, area.pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    if (error) *error = std::string("screenshot: no surface: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SDL_Renderer, SoftwareRendererDeleter> sdl(SDL_CreateSoftwareRenderer(surface.get()));
  if (!sdl) {
    if (error) *error = std::string("screenshot: no software renderer: ") + SDL_GetError();
    return nullptr;
  }
  {
    Renderer renderer(sdl.get(), engine);  // its textures go before the SDL renderer
    renderer.draw();
    SDL_RenderPresent(sdl.get());
  }
  return surface;
}

std::string saveScreenshot(Engine& engine, const std::string& pngFile) {
  std::string error;
  SurfacePtr frame = renderFrame(engine, &error);
  if (!frame) return error;
  if (IMG_SavePNG(frame.get(), pngFile.c_str()) != 0)
    return "screenshot: cannot write " + pngFile + ": " + IMG_GetError();
  return "";
}

}  // namespace eng
