// The game's resizable window: SDL events in, letterboxed frames out.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "content_area.h"
#include "listeners.h"
#include "renderer.h"

namespace eng {

class Engine;

class Window {
 public:
  // Opens a resizable window of that many points titled with the engine's window
  // title. It shows the engine's screen (its content area, fixed for the run) scaled
  // to fit, at any size the window takes. Throws std::runtime_error when SDL cannot.
  explicit Window(Engine& engine, int width = 1024, int height = 600);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Turns pending SDL events into engine input: the left mouse button is touch 0,
  // fingers get ids from 1 up, Escape and the back key are "back", other keys
  // their SDL name in lower case. A touch that begins in the black bars beside the
  // screen's picture is dropped. A resize changes only where the picture lies in
  // the window. False once asked to quit.
  bool pumpEvents();
  // Draws the current frame and shows it.
  void present();

  Renderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void handle(const SDL_Event& e);
  // Reads the window's size in points and in pixels, after a resize.
  void updateSize();
  // Window coordinates (points) to content units.
  WindowPoint fromWindow(double wx, double wy) const;
  void queueKey(const SDL_KeyboardEvent& k);
  void queueFinger(const SDL_TouchFingerEvent& f);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  ListenerHandle soon_;  // the engine's images-soon, to the renderer
  int pointsW_ = 0, pointsH_ = 0, pixelsW_ = 0, pixelsH_ = 0;
  bool mouseDown_ = false;
  bool quit_ = false;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace eng
