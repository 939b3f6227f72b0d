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

// Holds both records and both display objects from the moment the step records
// the pair until its events have been delivered: a handler that removes one of
// them (the scene group letting go of its last reference) must not keep the
// pair's other events from arriving.
struct PairEvent {
  CollisionPhase phase;
  std::shared_ptr<BodyRecord> a, b;
  DisplayPtr objA, objB;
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
  void record(CollisionPhase phase, BodyRecord* a, BodyRecord* b);

  std::unordered_map<Key, int, KeyHash> touching_;
  std::vector<PairEvent> events_;
};

}  // namespace eng
