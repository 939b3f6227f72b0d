// Drives a real game window on SDL's dummy video driver: resizes it as a window
// manager would, clicks at window points and reads back the frame it draws.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/screenshot.h"
#include "engine/window.h"

namespace testing_app {

// The size change goes through SDL's own event, as when the user drags a corner.
inline void resizeWindow(eng::Window& w, int width, int height) {
  SDL_SetWindowSize(w.sdlWindow(), width, height);
  w.pumpEvents();
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(w.sdlWindow()), &pw, &ph);
  ASSERT_EQ(pw, width) << "the window did not take the size";
  ASSERT_EQ(ph, height) << "the window did not take the size";
}

inline SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A left click at a window point, handed to the engine as the window's events.
inline void clickWindow(eng::Window& w, int x, int y) {
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, x, y), up = mouseButton(SDL_MOUSEBUTTONUP, x, y);
  ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
  ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
  w.pumpEvents();
}

// Draws the window's frame and reads its pixels back, ARGB8888.
inline eng::SurfacePtr windowFrame(eng::Window& w) {
  SDL_Renderer* sdl = SDL_GetRenderer(w.sdlWindow());
  w.renderer().draw();
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdl, &pw, &ph);
  eng::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888));
  if (s && SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) s.reset();
  return s;
}

inline Uint32 argbAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Rows of `got` from (left, top) on that differ from the whole of `want`.
inline int rowsDiffering(SDL_Surface* got, int left, int top, SDL_Surface* want) {
  int differ = 0;
  for (int y = 0; y < want->h; ++y)
    differ += std::memcmp(static_cast<Uint8*>(got->pixels) + (top + y) * got->pitch + left * 4,
                          static_cast<Uint8*>(want->pixels) + y * want->pitch, size_t(want->w) * 4) != 0;
  return differ;
}

// Pixels of the rectangle that are not opaque black.
inline int litPixels(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) lit += (argbAt(s, x, y) & 0xffffff) != 0;
  return lit;
}

}  // namespace testing_app
