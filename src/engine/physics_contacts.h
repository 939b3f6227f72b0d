// Counts touching fixture contacts per pair of bodies during a step, so that a
// pair reports one "began" when its first fixtures touch and one "ended" when
// the last ones part.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "physics.h"

namespace eng {

struct BodyRecord;

struct PairEvent {
  CollisionPhase phase;
  std::shared_ptr<BodyRecord> a, b;
};

class ContactTracker : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Drops every count that names rec (its body is gone).
  void forget(const BodyRecord* rec);
  void clear();
  std::vector<PairEvent> takeEvents();
  int touching(const BodyRecord* a, const BodyRecord* b) const;

 private:
  struct Key {
    const BodyRecord* lo;
    const BodyRecord* hi;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept;
  };
  static Key keyOf(const BodyRecord* a, const BodyRecord* b);

  std::unordered_map<Key, int, KeyHash> touching_;
  std::vector<PairEvent> events_;
};

}  // namespace eng
