// SDL window, renderer and event translation.
#include "window.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine.h"

namespace eng {

namespace {

// Owns the SDL window and renderer and turns their events into engine input. pumpEvents() drains
// the SDL queue through handle(), which queues touches in content units and keys by name, while
// present() draws and shows a frame. Mouse and finger positions both go through the engine's
// content area, so updateSize() has to keep its pixel size current.
constexpr int kMouseTouch = 0;

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast to unsigned char.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

Window::Window(Engine& engine, int width, int height) : engine_(engine) {
  // A touch screen would otherwise also send a mouse copy of every finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no video: ") + SDL_GetError());
  window_ = SDL_CreateWindow(engine_.options().windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, std::max(width, 1), std::max(height, 1),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the window: " + why);
  }
  renderer_ = std::make_unique<Renderer>(sdl_, engine_);
  soon_ = engine_.onImagesSoon([this](const std::vector<std::string>& files) { renderer_->preload(files); });
  updateSize();
}

Window::~Window() {
  soon_.reset();
  renderer_.reset();  // textures before the renderer that owns them
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  return !quit_;
}

void Window::present() {
  renderer_->draw();
  SDL_RenderPresent(sdl_);
}

void Window::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
        updateSize();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseDown_) break;  // an up without a down (pressed outside) is no touch
      WindowPoint p = fromWindow(e.button.x, e.button.y);
      if (down && !p.onPicture) break;  // in a bar: nothing is there
      mouseDown_ = down;
      engine_.queueTouch(kMouseTouch, down ? TouchPhase::Began : TouchPhase::Ended, p.content.x, p.content.y);
      break;
    }
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
        Vec2 p = fromWindow(e.motion.x, e.motion.y).content;
        engine_.queueTouch(kMouseTouch, TouchPhase::Moved, p.x, p.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      queueFinger(e.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      queueKey(e.key);
      break;
    default:
      break;
  }
}

void Window::queueFinger(const SDL_TouchFingerEvent& f) {
  // Finger positions are fractions of the window.
  WindowPoint p = fromWindow(static_cast<double>(f.x) * pointsW_, static_cast<double>(f.y) * pointsH_);
  auto it = fingers_.find(f.fingerId);
  TouchPhase phase = TouchPhase::Moved;
  if (f.type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) {
      if (!p.onPicture) return;  // in a bar: nothing is there
      it = fingers_.emplace(f.fingerId, nextFinger_++).first;
    }
    phase = TouchPhase::Began;
  } else if (it == fingers_.end()) {
    return;  // began before we were listening
  } else if (f.type == SDL_FINGERUP) {
    phase = TouchPhase::Ended;
  }
  int id = it->second;
  if (phase == TouchPhase::Ended) fingers_.erase(it);
  engine_.queueTouch(id, phase, p.content.x, p.content.y);
}

void Window::queueKey(const SDL_KeyboardEvent& k) {
  // Key repeats are dropped, so a held key gives a single Down.
  if (k.repeat) return;
  KeyPhase phase = k.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
  std::string name;
  if (k.keysym.scancode == SDL_SCANCODE_ESCAPE || k.keysym.scancode == SDL_SCANCODE_AC_BACK)
    name = "back";
  else
    name = lower(SDL_GetKeyName(k.keysym.sym));
  // SDL returns an empty name for keys it cannot name; those are not queued.
  if (!name.empty()) engine_.queueKey(name, phase);
}

void Window::updateSize() {
  SDL_GetWindowSize(window_, &pointsW_, &pointsH_);
  if (SDL_GetRendererOutputSize(sdl_, &pixelsW_, &pixelsH_) != 0 || pixelsW_ <= 0 || pixelsH_ <= 0) {
    pixelsW_ = pointsW_;
    pixelsH_ = pointsH_;
  }
}

WindowPoint Window::fromWindow(double wx, double wy) const {
  // The size read when the last resize was told, so events from before it still
  // land where the picture then lay.
  return windowToContent(engine_.content(), {wx, wy}, pointsW_, pointsH_, pixelsW_, pixelsH_);
}

}  // namespace eng
