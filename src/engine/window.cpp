// SDL window, renderer and event translation.
#include "window.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine.h"

namespace eng {

namespace {

constexpr int kMouseTouch = 0;

std::string lower(std::string s) {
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
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseDown_) break;  // an up without a down (pressed outside) is no touch
      mouseDown_ = down;
      Vec2 p = fromWindow(e.button.x, e.button.y);
      engine_.queueTouch(kMouseTouch, down ? TouchPhase::Began : TouchPhase::Ended, p.x, p.y);
      break;
    }
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
        Vec2 p = fromWindow(e.motion.x, e.motion.y);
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
  auto it = fingers_.find(f.fingerId);
  TouchPhase phase = TouchPhase::Moved;
  if (f.type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) it = fingers_.emplace(f.fingerId, nextFinger_++).first;
    phase = TouchPhase::Began;
  } else if (it == fingers_.end()) {
    return;  // began before we were listening
  } else if (f.type == SDL_FINGERUP) {
    phase = TouchPhase::Ended;
  }
  int id = it->second;
  if (phase == TouchPhase::Ended) fingers_.erase(it);
  // Finger positions are fractions of the window.
  const ContentArea& area = engine_.content();
  Vec2 p =
      area.toContent({f.x * static_cast<float>(area.pixelWidth), f.y * static_cast<float>(area.pixelHeight)});
  engine_.queueTouch(id, phase, p.x, p.y);
}

void Window::queueKey(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;
  KeyPhase phase = k.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
  std::string name;
  if (k.keysym.scancode == SDL_SCANCODE_ESCAPE || k.keysym.scancode == SDL_SCANCODE_AC_BACK)
    name = "back";
  else
    name = lower(SDL_GetKeyName(k.keysym.sym));
  if (!name.empty()) engine_.queueKey(name, phase);
}

void Window::updateSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  engine_.content().resize(w, h);
}

Vec2 Window::fromWindow(double wx, double wy) const {
  // Mouse positions are in window points; on HiDPI screens a point spans several pixels.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const ContentArea& area = engine_.content();
  double sx = ww > 0 ? static_cast<double>(area.pixelWidth) / ww : 1;
  double sy = wh > 0 ? static_cast<double>(area.pixelHeight) / wh : 1;
  return area.toContent({wx * sx, wy * sy});
}

}  // namespace eng
