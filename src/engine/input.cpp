// Touch routing (hit test, consumption, focus) and key dispatch.
#include "input.h"

#include <vector>

namespace eng {

// Offers a touch first to the object holding focus for its id, then to the objects under the
// point, and last to the screen-wide listeners. Start points and focus are kept in maps by touch
// id, so several touches can run side by side. Listeners may change the tree or the focus while
// they run, so objects are held weakly and checked again before their listener is called. Keys
// take a shorter path, from the listener list to an optional fallback.
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    default:
      return "cancelled";
  }
}

// Leaves out untouched when the text is none of the four names.
bool parsePhase(const std::string& s, TouchPhase& out) {
  if (s == "began")
    out = TouchPhase::Began;
  else if (s == "moved")
    out = TouchPhase::Moved;
  else if (s == "ended")
    out = TouchPhase::Ended;
  else if (s == "cancelled")
    out = TouchPhase::Cancelled;
  else
    return false;
  return true;
}

namespace {
// Objects with a listener under p, topmost first; a hidden group hides its children.
void collect(const DisplayPtr& obj, Vec2 p, std::vector<std::weak_ptr<DisplayObject>>& out) {
  if (!obj->visible && !obj->hitTestable) return;
  if (auto* g = dynamic_cast<Group*>(obj.get())) {
    auto kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(*it, p, out);
  }
  // Tested after the children, so a child ranks above the group that holds it.
  if (obj->touchListener() && obj->hitTest(p)) out.push_back(obj);
}
}  // namespace

void TouchRouter::dispatch(TouchEvent ev, Group& root) {
  if (ev.phase == TouchPhase::Began) starts_[ev.id] = {ev.x, ev.y};
  // A touch with no recorded start counts as starting where it is now.
  Vec2 s = starts_.count(ev.id) ? starts_[ev.id] : Vec2{ev.x, ev.y};
  ev.xStart = s.x;
  ev.yStart = s.y;
  bool last = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled;

  auto f = focus_.find(ev.id);
  if (f != focus_.end()) {
    auto obj = f->second.lock();
    if (obj && !obj->removed() && obj->touchListener()) {
      ev.target = obj.get();
      auto fn = obj->touchListener();
      fn(ev);
      if (last) {
        // Erased by key and not through f, which is invalid if the listener cleared the focus
        // itself.
        focus_.erase(ev.id);
        starts_.erase(ev.id);
      }
      return;
    }
    // The focused object is gone or no longer listens, so the touch falls through to the hit test.
    focus_.erase(f);
  }

  std::vector<std::weak_ptr<DisplayObject>> hits;
  auto self = root.shared_from_this();
  collect(self, {ev.x, ev.y}, hits);
  bool consumed = false;
  for (auto& w : hits) {
    auto obj = w.lock();
    if (!obj || obj->removed() || !obj->touchListener()) continue;
    ev.target = obj.get();
    auto fn = obj->touchListener();
    if (fn(ev)) {
      consumed = true;
      break;
    }
  }
  if (!consumed) {
    ev.target = nullptr;
    screen_.call(ev);
  }
  if (last) starts_.erase(ev.id);
}

void TouchRouter::setFocus(DisplayObject* obj, int touchId) {
  if (!obj) {
    focus_.erase(touchId);
    return;
  }
  focus_[touchId] = obj->weak_from_this();
}

DisplayObject* TouchRouter::focus(int touchId) const {
  auto f = focus_.find(touchId);
  if (f == focus_.end()) return nullptr;
  auto p = f->second.lock();
  return p ? p.get() : nullptr;
}

bool KeyRouter::dispatch(const KeyEvent& ev) {
  bool handled = keys_.call(ev);
  // Running the fallback does not count as handling, so the result stays false.
  if (!handled && fallback_) fallback_(ev);
  return handled;
}

}  // namespace eng
