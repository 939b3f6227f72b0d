// Listener lists with RAII handles: removing a listener while the list is being
// called is safe; the dead entry is swept after the call round.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// Owns one registration; dropping the handle removes the listener.
class ListenerHandle {
 public:
  ListenerHandle() = default;
  explicit ListenerHandle(std::function<void()> remover) : remover_(std::move(remover)) {}
  ListenerHandle(const ListenerHandle&) = delete;
  ListenerHandle& operator=(const ListenerHandle&) = delete;
  ListenerHandle(ListenerHandle&& o) noexcept : remover_(std::move(o.remover_)) { o.remover_ = nullptr; }
  ListenerHandle& operator=(ListenerHandle&& o) noexcept {
    if (this != &o) {
      reset();
      remover_ = std::move(o.remover_);
      o.remover_ = nullptr;
    }
    return *this;
  }
  ~ListenerHandle() { reset(); }
  void reset() {
    if (remover_) {
      auto r = std::move(remover_);
      remover_ = nullptr;
      r();
    }
  }
  bool active() const { return static_cast<bool>(remover_); }

 private:
  std::function<void()> remover_;
};

template <typename Fn>
class ListenerList {
 public:
  ListenerList() : alive_(std::make_shared<bool>(true)) {}
  ~ListenerList() { *alive_ = false; }
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  ListenerHandle add(Fn fn) {
    int id = ++nextId_;
    entries_.push_back({id, std::move(fn), true});
    std::weak_ptr<bool> alive = alive_;
    return ListenerHandle([this, id, alive] {
      if (auto a = alive.lock(); a && *a) remove(id);
    });
  }

  // Calls each live listener in order of registration. With a bool-returning Fn the
  // round stops at the first listener that returns true, and the result says so.
  template <typename... Args>
  bool call(Args&&... args) {
    ++depth_;
    bool handled = false;
    size_t n = entries_.size();  // listeners added during the round wait for the next one
    for (size_t i = 0; i < n && !handled; ++i) {
      if (!entries_[i].live) continue;
      if constexpr (std::is_same_v<typename Fn::result_type, bool>) {
        Fn fn = entries_[i].fn;  // copy: the entry may be swept by the call
        handled = fn(args...);
      } else {
        Fn fn = entries_[i].fn;
        fn(args...);
      }
    }
    if (--depth_ == 0) sweep();
    return handled;
  }

  size_t size() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.live ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    bool live;
  };
  void remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.live = false;
    if (depth_ == 0) sweep();
  }
  void sweep() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }
  std::vector<Entry> entries_;
  int nextId_ = 0;
  int depth_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
