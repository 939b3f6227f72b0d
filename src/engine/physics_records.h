// What the physics service keeps per body and per joint (internal to physics_*.cpp).
#pragma once

#include <memory>
#include <vector>

#include "display.h"
#include "physics.h"

namespace eng {

class Physics;

struct BodyRecord : std::enable_shared_from_this<BodyRecord> {
  Physics* physics = nullptr;
  b2Body* body = nullptr;        // null once destroyed
  DisplayObject* obj = nullptr;  // null once the object has left or died
  std::weak_ptr<DisplayObject> objRef;
  bool dead = false;  // released: no event, no sync, destroyed after the step
  double unitsPerMetre = 1;
  // Local point of the object that sits on the body's origin (the object's centre).
  Vec2 origin;
  // What the last sync wrote into the object; any other value was set by the scene.
  double lastX = 0, lastY = 0, lastRotation = 0;
  std::vector<CollisionFn> listeners;
};

struct JointRecord {
  Physics* physics = nullptr;
  b2Joint* joint = nullptr;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
};

// Binds a body's lifetime to its display object's.
class BodyAttachment : public Attachment {
 public:
  explicit BodyAttachment(std::weak_ptr<BodyRecord> rec) : rec_(std::move(rec)) {}
  ~BodyAttachment() override { release(); }
  void onDisplayRemoved() override { release(); }
  std::shared_ptr<BodyRecord> record() const { return rec_.lock(); }

 private:
  void release();
  std::weak_ptr<BodyRecord> rec_;
};

}  // namespace eng
