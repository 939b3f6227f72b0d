// A move-only handle to something an owner keeps by id (a timer, a tween): dropping
// the handle cancels it; a handle outliving its owner does nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

// Owner provides cancel(id) and active(id).
template <typename Owner>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  OwnedHandle(std::weak_ptr<Owner*> owner, uint64_t id) : owner_(std::move(owner)), id_(id) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  OwnedHandle(OwnedHandle&& o) noexcept : owner_(std::move(o.owner_)), id_(o.id_) { o.id_ = 0; }
  OwnedHandle& operator=(OwnedHandle&& o) noexcept {
    if (this != &o) {
      cancel();
      owner_ = std::move(o.owner_);
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  ~OwnedHandle() { cancel(); }

  void cancel() {
    if (id_ == 0) return;
    if (auto o = owner_.lock()) (*o)->cancel(id_);
    id_ = 0;
  }
  // Lets it run on its own.
  void detach() { id_ = 0; }
  bool active() const {
    if (id_ == 0) return false;
    auto o = owner_.lock();
    return o && (*o)->active(id_);
  }
  uint64_t id() const { return id_; }

 private:
  std::weak_ptr<Owner*> owner_;
  uint64_t id_ = 0;
};

}  // namespace eng
