// Off-screen frames: a software renderer drawing into a plain surface.
#include "screenshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine.h"
#include "renderer.h"

namespace eng {

namespace {

// Carries libpng's message across the longjmp. It is a plain array because a jump runs no
// destructors; longer messages are cut to 255 characters.
struct PngError {
  char message[256] = "";
};

// libpng requires that its error handler not return. This one saves the text and jumps back to the
// setjmp in writeRows.
[[noreturn]] void onPngError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to standard error.
void onPngWarning(png_structp, png_const_charp) {}

// Plain C state only between setjmp and its longjmp. Null on success.
const char* writeRows(std::FILE* f, SDL_Surface* s, PngError& err) {
  // err comes back to onPngError as the error pointer. The returned text may point into it, so the
  // caller must keep err alive while using the result.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onPngError, onPngWarning);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  // setjmp gives 0 on the way in and 1 when onPngError jumps back, so a libpng error in any call
  // below is cleaned up here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return err.message;
  }
  png_init_io(png, f);
  // A screenshot is written once and read back by tools: speed over size.
  png_set_compression_level(png, 1);
  // Fixing one filter spares libpng from trying several on each row. Sub stores each byte as its
  // difference from the pixel to the left.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // ARGB8888 words: B, G, R, A bytes on little-endian machines, A, R, G, B otherwise.
  if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  // Rows are found by pitch, which may be larger than four bytes times the width. Widening y first
  // keeps the offset from overflowing an int.
  for (int y = 0; y < s->h; ++y)
    png_write_row(png, static_cast<png_const_bytep>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return nullptr;
}

}  // namespace

OffscreenFrame::OffscreenFrame(Engine& engine)
    : engine_(engine), garbage_(engine.onGarbage([this] { purgeUnused(); })) {}

OffscreenFrame& offscreenFrame(Engine& engine) { return engine.backEnd<OffscreenFrame>(); }

// Defined here, where Renderer is a complete type and can be deleted.
OffscreenFrame::~OffscreenFrame() = default;

// The surface returned stays owned by this object: the next draw paints over it, or frees it if
// the size has changed. On failure the result is null, with the reason in error when that is
// given.
SDL_Surface* OffscreenFrame::draw(std::string* error) {
  const ContentArea& area = engine_.content();
  // While the size stays the same, the renderer and its cached textures are reused from one frame
  // to the next.
  if (!surface_ || surface_->w != area.pixelWidth || surface_->h != area.pixelHeight) {
    // Taken down from the top: the textures go before the SDL renderer they belong to, and that
    // goes before the surface it draws into.
    renderer_.reset();
    sdl_.reset();
    surface_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, area.pixelWidth, area.pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
      if (error) *error = std::string("screenshot: no surface: ") + SDL_GetError();
      return nullptr;
    }
    sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl_) {
      if (error) *error = std::string("screenshot: no software renderer: ") + SDL_GetError();
      // Without this, the next call would find a surface of the right size, skip the rebuilding
      // and draw through a null renderer.
      surface_.reset();
      return nullptr;
    }
    renderer_ = std::make_unique<Renderer>(sdl_.get(), engine_);
  }
  renderer_->draw();
  // SDL may hold drawing commands back in a batch; presenting makes sure they have reached the
  // surface.
  SDL_RenderPresent(sdl_.get());
  return surface_.get();
}

void OffscreenFrame::purgeUnused() {
  // There is no renderer until the first draw, and garbage may be collected before that.
  if (renderer_) renderer_->purgeUnused();
}

size_t OffscreenFrame::cachedTextures() const { return renderer_ ? renderer_->cachedTextures() : 0; }

SurfacePtr renderFrame(Engine& engine, std::string* error) {
  SDL_Surface* frame = offscreenFrame(engine).draw(error);
  if (!frame) return nullptr;
  // The copy belongs to the caller and is unaffected by later frames.
  SurfacePtr copy(SDL_DuplicateSurface(frame));
  if (!copy && error) *error = std::string("screenshot: no surface: ") + SDL_GetError();
  return copy;
}

std::string writePng(SDL_Surface* argb, const std::string& pngFile) {
  std::FILE* f = std::fopen(pngFile.c_str(), "wb");
  if (!f) return "screenshot: cannot write " + pngFile + ": " + std::strerror(errno);
  PngError err;
  std::string why;
  if (const char* e = writeRows(f, argb, err)) why = e;
  // Closing writes out what is still buffered, so a full disk may show up only here. The file is
  // closed even after a libpng error, whose message is then kept.
  if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) return "";
  std::remove(pngFile.c_str());  // no half-written picture left behind
  return "screenshot: cannot write " + pngFile + ": " + why;
}

std::string saveScreenshot(Engine& engine, const std::string& pngFile) {
  std::string error;
  // The shared frame needs no copy here, since it is written out before anything draws again.
  SDL_Surface* frame = offscreenFrame(engine).draw(&error);
  if (!frame) return error;
  return writePng(frame, pngFile);
}

}  // namespace eng
