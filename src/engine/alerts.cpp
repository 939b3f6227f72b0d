// Alert stack and answer queue.
#include "alerts.h"

#include <algorithm>

namespace eng {

// Holds open alerts as a stack with the newest on top, and turns each closed one into a queued
// callback and result that deliver hands out. cancel can take an alert from anywhere in the stack,
// answer only the top one.
uint64_t Alerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                      Fn callback) {
  if (buttons.size() > 3) buttons.resize(3);
  Open o{{nextId_++, title, message, std::move(buttons)}, std::move(callback)};
  open_.push_back(std::move(o));
  return open_.back().info.id;
}

void Alerts::cancel(uint64_t id) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& o) { return o.info.id == id; });
  if (it == open_.end()) return;
  queued_.push_back({it->fn, {"cancelled", 0}});
  open_.erase(it);
}

bool Alerts::answer(int index) {
  if (open_.empty()) return false;
  Open o = std::move(open_.back());
  open_.pop_back();
  // With two buttons, 1 and 2 are clicks; 0, 3 or a negative index cancels.
  if (index >= 1 && index <= static_cast<int>(o.info.buttons.size()))
    queued_.push_back({o.fn, {"clicked", index}});
  else
    queued_.push_back({o.fn, {"cancelled", 0}});
  return true;
}

void Alerts::deliver() {
  // Emptying the queue first lets a callback close further alerts: their results wait for the next
  // deliver.
  auto batch = std::move(queued_);
  queued_.clear();
  for (auto& [fn, ev] : batch)
    if (fn) fn(ev);
}

}  // namespace eng
