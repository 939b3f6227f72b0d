// Per-pair contact counting and the events it yields.
#include "physics_contacts.h"

#include <functional>

#include "physics_records.h"

namespace eng {

namespace {
BodyRecord* recordOf(b2Fixture* f) {
  return reinterpret_cast<BodyRecord*>(f->GetBody()->GetUserData().pointer);
}
}  // namespace

size_t ContactTracker::KeyHash::operator()(const Key& k) const noexcept {
  size_t h = std::hash<const void*>{}(k.lo);
  return h ^ (std::hash<const void*>{}(k.hi) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Orders the two pointers so that (a, b) and (b, a) share one count, whichever body Box2D names
// first.
ContactTracker::Key ContactTracker::keyOf(const BodyRecord* a, const BodyRecord* b) {
  return a < b ? Key{a, b} : Key{b, a};
}

void ContactTracker::BeginContact(b2Contact* contact) {
  BodyRecord* a = recordOf(contact->GetFixtureA());
  BodyRecord* b = recordOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  int& n = touching_[keyOf(a, b)];
  // A body landing on another with two fixtures takes the count 0 to 1, which records "began",
  // then 1 to 2 in silence. On parting, 2 to 1 is silent and 1 to 0 records "ended".
  if (n++ == 0) record(CollisionPhase::Began, a, b);
}

void ContactTracker::EndContact(b2Contact* contact) {
  BodyRecord* a = recordOf(contact->GetFixtureA());
  BodyRecord* b = recordOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  auto it = touching_.find(keyOf(a, b));
  // Destroying a body makes Box2D end its contacts, and forget() may already have dropped the
  // pair; there is then no count to lower.
  if (it == touching_.end()) return;
  if (--it->second > 0) return;
  touching_.erase(it);
  record(CollisionPhase::Ended, a, b);
}

void ContactTracker::record(CollisionPhase phase, BodyRecord* a, BodyRecord* b) {
  // The count has changed by now, so a released body silences the event without upsetting the
  // bookkeeping.
  if (a->dead || b->dead) return;
  events_.push_back(
      {phase, a->shared_from_this(), b->shared_from_this(), a->objRef.lock(), b->objRef.lock()});
}

void ContactTracker::forget(const BodyRecord* rec) {
  std::erase_if(touching_, [rec](const auto& kv) { return kv.first.lo == rec || kv.first.hi == rec; });
}

void ContactTracker::clear() {
  touching_.clear();
  events_.clear();
}

std::vector<PairEvent> ContactTracker::takeEvents() {
  // Swapping leaves events_ empty, so whatever is recorded while the caller works through this
  // batch waits for the next call.
  std::vector<PairEvent> out;
  out.swap(events_);
  return out;
}

int ContactTracker::touching(const BodyRecord* a, const BodyRecord* b) const {
  auto it = touching_.find(keyOf(a, b));
  return it == touching_.end() ? 0 : it->second;
}

}  // namespace eng
