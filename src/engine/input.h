// Touch and key events and their routing.
//
// A touch goes to the topmost shown (or hit-testable) object under it that has a
// touch listener; the first listener that returns true consumes it. An object that
// takes focus for a touch gets all its later phases wherever they happen. Touches
// nobody consumed reach the screen-wide listeners.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "display.h"
#include "listeners.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);
bool parsePhase(const std::string& s, TouchPhase& out);

struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string name;  // Escape and the Android back key both arrive as "back"
  KeyPhase phase = KeyPhase::Down;
};

class TouchRouter {
 public:
  using ScreenFn = std::function<bool(const TouchEvent&)>;

  // Routes one event through the tree under root.
  void dispatch(TouchEvent ev, Group& root);
  // Gives obj every later phase of touch id (null clears it).
  void setFocus(DisplayObject* obj, int touchId);
  DisplayObject* focus(int touchId) const;
  ListenerHandle addScreenListener(ScreenFn fn) { return screen_.add(std::move(fn)); }
  size_t screenListenerCount() const { return screen_.size(); }

 private:
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::map<int, Vec2> starts_;
  ListenerList<ScreenFn> screen_;
};

class KeyRouter {
 public:
  using Fn = std::function<bool(const KeyEvent&)>;
  ListenerHandle add(Fn fn) { return keys_.add(std::move(fn)); }
  // The platform's own handling of a key nobody took. By default there is none: the
  // back key's "down" phase, which the game leaves unhandled, must not end the game
  // before its "up" phase asks the player.
  void setDefault(std::function<void(const KeyEvent&)> fn) { fallback_ = std::move(fn); }
  // Returns whether a listener handled it.
  bool dispatch(const KeyEvent& ev);

 private:
  ListenerList<Fn> keys_;
  std::function<void(const KeyEvent&)> fallback_;
};

}  // namespace eng
