// Native-style alerts: a title, a message, up to three buttons and a callback that
// receives "clicked" with the 1-based button index, or "cancelled". Answers reach
// the callback on the event loop (at the next frame), never inside the call that
// gave them. The window draws the top alert as a modal dialog; headless scripts
// answer it with the `alert` command.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AlertEvent {
  std::string action;  // "clicked" or "cancelled"
  int index = 0;       // 1-based, for "clicked"
};

struct AlertInfo {
  uint64_t id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
};

class Alerts {
 public:
  using Fn = std::function<void(const AlertEvent&)>;

  uint64_t show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                Fn callback);
  // Closes the alert; its callback hears "cancelled". Unknown ids do nothing.
  void cancel(uint64_t id);
  // The player's answer to the topmost alert: a 1-based button index, or 0 to cancel.
  bool answer(int index);
  const AlertInfo* top() const { return open_.empty() ? nullptr : &open_.back().info; }
  size_t openCount() const { return open_.size(); }
  // Delivers queued answers; the engine calls it once a frame.
  void deliver();

 private:
  struct Open {
    AlertInfo info;
    Fn fn;
  };
  std::vector<Open> open_;
  std::vector<std::pair<Fn, AlertEvent>> queued_;
  uint64_t nextId_ = 1;
};

}  // namespace eng
