// Rigid-body physics on Box2D: bodies bound to display objects, pivot joints and
// per-body collision events, all in content units (y down, degrees clockwise).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "display.h"
#include "geometry.h"

// The Box2D types handed out by raw() and world(); their users include
// <box2d/box2d.h> themselves.
class b2Body;
class b2Joint;
class b2World;
struct b2AABB;

namespace eng {

class Engine;
class ContactTracker;
struct BodyRecord;
struct JointRecord;

enum class BodyType { Static, Dynamic, Kinematic };

struct CollisionFilter {
  // Box2D's own: in category 1, meets every category, no group.
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
  int16_t groupIndex = 0;
};

// One fixture of a body. Without a shape or a radius it covers the display
// object's rectangle (width x height, times the object's scale): its collision
// outline, Box2D's polygon skin included, is that rectangle, and its mass is
// density times the rectangle's area.
struct FixtureSpec {
  // Box2D's b2FixtureDef says 0, which would leave a dynamic body without mass
  // of its own. The game's cans, stands and balls are tuned with a fixture made
  // without a density weighing 1 per square metre.
  double density = 1.0;
  double friction = 0.2;  // Box2D's default
  double bounce = 0.0;    // restitution; Box2D's default
  CollisionFilter filter;
  bool isSensor = false;  // reports contacts, takes no collision response
  // Convex polygon as x1, y1, x2, y2, ... (3 to 8 points, any winding), in content
  // units relative to the object's centre.
  std::vector<double> shape;
  // Circle about the object's centre, used when > 0 and there is no shape.
  double radius = 0;
};

// A fixture of one material over the object's rectangle; set a shape or a radius
// on the result for anything else.
inline FixtureSpec material(double density, double friction, double bounce) {
  FixtureSpec f;
  f.density = density;
  f.friction = friction;
  f.bounce = bounce;
  return f;
}

struct BodySpec {
  BodyType type = BodyType::Dynamic;  // dynamic when no type is given
  // No fixtures: one default fixture over the object's rectangle.
  std::vector<FixtureSpec> fixtures;
  double scale = 1;       // multiplies every shape coordinate and radius
  bool isBullet = false;  // continuous collision against other moving bodies
};

enum class CollisionPhase { Began, Ended };

struct CollisionEvent {
  CollisionPhase phase = CollisionPhase::Began;
  DisplayPtr self;   // the object whose listener is called
  DisplayPtr other;  // the other body's object
  // "began" or "ended".
  const char* phaseName() const { return phase == CollisionPhase::Began ? "began" : "ended"; }
};
using CollisionFn = std::function<void(const CollisionEvent&)>;

// A handle to a body. It stays safe to hold after the body is gone: then every
// setter does nothing and every getter returns zero or false.
class BodyRef {
 public:
  BodyRef() = default;
  explicit BodyRef(std::weak_ptr<BodyRecord> rec) : rec_(std::move(rec)) {}

  bool valid() const;
  explicit operator bool() const { return valid(); }
  DisplayObject* display() const;
  BodyType type() const;

  // Centre in content units and rotation in degrees, as of the last step.
  Vec2 position() const;
  double rotation() const;

  // A force (Box2D units) at a content point; it acts in the next step only.
  void applyForce(double fx, double fy, double atX, double atY);
  void applyLinearImpulse(double ix, double iy, double atX, double atY);

  Vec2 linearVelocity() const;  // units per second
  void setLinearVelocity(double vx, double vy);
  double angularVelocity() const;  // degrees per second, clockwise
  void setAngularVelocity(double degPerSecond);
  double angularDamping() const;
  void setAngularDamping(double d);
  double linearDamping() const;
  void setLinearDamping(double d);

  bool isBullet() const;
  void setBullet(bool on);
  // True when any fixture is a sensor; setting applies to every fixture.
  bool isSensor() const;
  void setSensor(bool on);
  bool isAwake() const;
  void setAwake(bool on);
  bool isSleepingAllowed() const;
  void setSleepingAllowed(bool on);
  bool isFixedRotation() const;
  void setFixedRotation(bool on);
  double mass() const;  // kilograms
  int fixtureCount() const;

  // Listeners run in the order added, once per "began" and "ended" of a pair of
  // bodies, right after the step in which the pair's contact changed.
  void addCollisionListener(CollisionFn fn);
  void clearCollisionListeners();

  // For advanced use and benchmarks; null once the body is gone.
  b2Body* raw() const;

 private:
  BodyRecord* live() const;
  std::weak_ptr<BodyRecord> rec_;
};

// A handle to a joint, safe to hold after the joint is gone.
class JointRef {
 public:
  JointRef() = default;
  explicit JointRef(std::weak_ptr<JointRecord> rec) : rec_(std::move(rec)) {}
  bool valid() const;
  explicit operator bool() const { return valid(); }
  void removeSelf();
  b2Joint* raw() const;

 private:
  std::weak_ptr<JointRecord> rec_;
};

class Physics {
 public:
  static constexpr double kDefaultUnitsPerMetre = 40;
  static constexpr Vec2 kDefaultGravity{0, 9.8};  // metres per second squared, y down
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // Adds the "bodies" section to the engine's dump.
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // start() on a running world and stop() on a stopped one do nothing. stop()
  // destroys the world with every body and joint.
  void start();
  void stop();
  bool running() const { return world_ != nullptr; }

  // Metres per second squared, y down. stop() puts gravity and scale back to the
  // defaults, so each world starts afresh.
  void setGravity(double gx, double gy);
  Vec2 gravity() const { return gravity_; }
  // Refused (with a console line) while any body exists.
  bool setScale(double unitsPerMetre);
  double scale() const { return unitsPerMetre_; }

  // Binds a body to obj: the body's origin is the object's centre (also for a
  // top-left reference point) in its parent's coordinates, which scenes keep equal
  // to content coordinates. Replaces a body obj already had. Returns an invalid
  // handle, with a console line, when the world is stopped.
  BodyRef addBody(const DisplayPtr& obj, const BodySpec& spec = {});
  BodyRef addBody(const DisplayPtr& obj, BodyType type, const FixtureSpec& fixture);
  BodyRef bodyOf(const DisplayObject* obj) const;
  // Takes obj's body (and its joints) out of the world; obj stays on screen.
  void removeBody(const DisplayObject* obj);

  // A pivot with no rotation limit at a content point; the two bodies do not
  // collide with each other while joined.
  JointRef newPivotJoint(const DisplayPtr& a, const DisplayPtr& b, double anchorX, double anchorY);

  // One world step, then the objects take their bodies' places, then collision
  // listeners run, then bodies removed meanwhile leave the world.
  void step(double dtSeconds);

  size_t bodyCount() const;
  size_t jointCount() const;
  // The "bodies" section of the state dump.
  nlohmann::json dump() const;
  b2World* world() const { return world_.get(); }

 private:
  friend class BodyAttachment;
  friend class JointRef;

  void release(BodyRecord& rec);
  void destroyNow(BodyRecord& rec);
  void destroyJoint(JointRecord& rec);
  void flushRemovals();
  void pushSceneChanges();
  void pullBodies();
  void dispatchEvents();
  // Wakes the bodies overlapping body (and the box it has just left).
  void wakeOverlapping(b2Body* body, const b2AABB* alsoHere = nullptr);

  double unitsPerMetre_ = kDefaultUnitsPerMetre;
  Vec2 gravity_ = kDefaultGravity;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<b2World> world_;
  std::vector<std::shared_ptr<BodyRecord>> bodies_;
  std::vector<std::shared_ptr<JointRecord>> joints_;
  std::vector<std::shared_ptr<BodyRecord>> pending_;  // released while stepping
  bool stepping_ = false;
};

}  // namespace eng
