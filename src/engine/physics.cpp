// The physics service: world lifetime, bodies bound to display objects, the
// per-frame sync and the delivery of collision events after each step.
#include "physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine.h"
#include "log.h"
#include "physics_contacts.h"
#include "physics_records.h"
#include "physics_shapes.h"

namespace eng {

namespace {

constexpr double kDegPerRad = 180.0 / kPi;

// Dynamic is the fallback, here and in the reverse mapping below.
b2BodyType toBox2D(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

BodyType fromBox2D(b2BodyType t) {
  if (t == b2_staticBody) return BodyType::Static;
  if (t == b2_kinematicBody) return BodyType::Kinematic;
  return BodyType::Dynamic;
}

// The object's centre in its own coordinates: a top-left sized object has its
// centre half its size from its reference point; everything else sits on it.
Vec2 originOf(const DisplayObject& obj) {
  // A 64 x 32 object placed by its top-left corner gives (32, 16).
  if (obj.refPoint() == RefPoint::TopLeft)
    if (auto* s = dynamic_cast<const SizedObject*>(&obj)) return {s->width / 2, s->height / 2};
  return {0, 0};
}

// Where origin (a local point) lands in the parent, for a given pose.
Vec2 turnScale(const DisplayObject& obj, Vec2 origin, double rotationDeg) {
  // Objects placed by their centre skip the trigonometry and get an exact zero offset.
  if (origin.x == 0 && origin.y == 0) return {0, 0};
  double r = rotationDeg / kDegPerRad;
  double cs = std::cos(r), sn = std::sin(r);
  // Scale comes before the turn. With origin (32, 16), scale 1 and 90 degrees the result is (-16,
  // 32).
  double ox = origin.x * obj.xScale, oy = origin.y * obj.yScale;
  return {cs * ox - sn * oy, sn * ox + cs * oy};
}

bool anyFixture(const b2Body* body, bool (b2Fixture::*test)() const) {
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    if ((f->*test)()) return true;
  return false;
}

// Wakes the non-static bodies whose boxes overlap the queried area, apart from the body that
// caused the query. Boxes are compared, not shapes, so a near neighbour may wake as well.
class WakeQuery : public b2QueryCallback {
 public:
  explicit WakeQuery(b2Body* self) : self_(self) {}
  bool ReportFixture(b2Fixture* f) override {
    b2Body* b = f->GetBody();
    if (b != self_ && b->GetType() != b2_staticBody) b->SetAwake(true);
    // True lets the query go on to the next fixture; false would end it at the first.
    return true;
  }

 private:
  b2Body* self_;
};

}  // namespace

// ---- BodyAttachment ----

void BodyAttachment::release() {
  // The link is cleared before the call, so a second release() finds nothing to do, while the
  // local pointer keeps the record alive meanwhile.
  if (auto rec = rec_.lock()) {
    rec_.reset();
    rec->physics->release(*rec);
  }
}

// ---- BodyRef ----

BodyRecord* BodyRef::live() const {
  // The gate for the accessors below. A body released during a step still exists in the world
  // until the step ends, but reads as gone here, so getters return zero or false and setters do
  // nothing.
  auto rec = rec_.lock();
  return rec && !rec->dead && rec->body ? rec.get() : nullptr;
}

bool BodyRef::valid() const { return live() != nullptr; }
DisplayObject* BodyRef::display() const { return live() ? live()->obj : nullptr; }
b2Body* BodyRef::raw() const { return live() ? live()->body : nullptr; }
BodyType BodyRef::type() const { return live() ? fromBox2D(raw()->GetType()) : BodyType::Static; }

// The body's origin in scene units, which is the object's centre and not its top-left corner. At
// 30 units per metre a body at 2 m reads 60.
Vec2 BodyRef::position() const {
  auto* r = live();
  if (!r) return {};
  b2Vec2 p = r->body->GetPosition();
  return {p.x * r->unitsPerMetre, p.y * r->unitsPerMetre};
}

double BodyRef::rotation() const { return live() ? raw()->GetAngle() * kDegPerRad : 0; }

void BodyRef::applyForce(double fx, double fy, double atX, double atY) {
  auto* r = live();
  if (!r) return;
  double m = r->unitsPerMetre;
  // The force goes to Box2D unscaled; the point of application is a world point in scene units and
  // is divided down to metres. The last argument wakes a sleeping body.
  r->body->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)),
                      b2Vec2(static_cast<float>(atX / m), static_cast<float>(atY / m)), true);
}

void BodyRef::applyLinearImpulse(double ix, double iy, double atX, double atY) {
  auto* r = live();
  if (!r) return;
  double m = r->unitsPerMetre;
  // Same convention as applyForce(): the impulse is unscaled, the point is converted.
  r->body->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)),
                              b2Vec2(static_cast<float>(atX / m), static_cast<float>(atY / m)), true);
}

Vec2 BodyRef::linearVelocity() const {
  auto* r = live();
  if (!r) return {};
  b2Vec2 v = r->body->GetLinearVelocity();
  return {v.x * r->unitsPerMetre, v.y * r->unitsPerMetre};
}

void BodyRef::setLinearVelocity(double vx, double vy) {
  auto* r = live();
  if (!r) return;
  double m = r->unitsPerMetre;
  // Scene units per second become metres per second.
  r->body->SetLinearVelocity(b2Vec2(static_cast<float>(vx / m), static_cast<float>(vy / m)));
}

double BodyRef::angularVelocity() const { return live() ? raw()->GetAngularVelocity() * kDegPerRad : 0; }

void BodyRef::setAngularVelocity(double degPerSecond) {
  if (auto* b = raw()) b->SetAngularVelocity(static_cast<float>(degPerSecond / kDegPerRad));
}

double BodyRef::angularDamping() const { return live() ? raw()->GetAngularDamping() : 0; }
void BodyRef::setAngularDamping(double d) {
  if (auto* b = raw()) b->SetAngularDamping(static_cast<float>(d));
}
double BodyRef::linearDamping() const { return live() ? raw()->GetLinearDamping() : 0; }
void BodyRef::setLinearDamping(double d) {
  if (auto* b = raw()) b->SetLinearDamping(static_cast<float>(d));
}

bool BodyRef::isBullet() const { return live() && raw()->IsBullet(); }
void BodyRef::setBullet(bool on) {
  if (auto* b = raw()) b->SetBullet(on);
}

// One sensor fixture is enough for true, while the setter below changes the whole body, so writing
// back the value read can alter a body with mixed fixtures.
bool BodyRef::isSensor() const { return live() && anyFixture(raw(), &b2Fixture::IsSensor); }
void BodyRef::setSensor(bool on) {
  if (auto* b = raw())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
}

bool BodyRef::isAwake() const { return live() && raw()->IsAwake(); }
void BodyRef::setAwake(bool on) {
  if (auto* b = raw()) b->SetAwake(on);
}
bool BodyRef::isSleepingAllowed() const { return live() && raw()->IsSleepingAllowed(); }
void BodyRef::setSleepingAllowed(bool on) {
  if (auto* b = raw()) b->SetSleepingAllowed(on);
}
bool BodyRef::isFixedRotation() const { return live() && raw()->IsFixedRotation(); }
void BodyRef::setFixedRotation(bool on) {
  if (auto* b = raw()) b->SetFixedRotation(on);
}
double BodyRef::mass() const { return live() ? raw()->GetMass() : 0; }

int BodyRef::fixtureCount() const {
  int n = 0;
  if (auto* b = raw())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

void BodyRef::addCollisionListener(CollisionFn fn) {
  // An empty function is ignored, since calling it at delivery would throw.
  if (auto* r = live(); r && fn) r->listeners.push_back(std::move(fn));
}

void BodyRef::clearCollisionListeners() {
  if (auto* r = live()) r->listeners.clear();
}

// ---- JointRef ----

bool JointRef::valid() const {
  // The record can outlive its joint, for example when one of the bodies goes, so the pointer
  // inside decides.
  auto rec = rec_.lock();
  return rec && rec->joint;
}

b2Joint* JointRef::raw() const {
  auto rec = rec_.lock();
  return rec ? rec->joint : nullptr;
}

void JointRef::removeSelf() {
  // The locked pointer keeps the record alive while destroyJoint() erases it from the list.
  if (auto rec = rec_.lock(); rec && rec->joint) rec->physics->destroyJoint(*rec);
}

// ---- Physics ----

Physics::Physics(Engine& engine) : contacts_(std::make_unique<ContactTracker>()) {
  engine.addDumpSection("bodies", [this] { return dump(); });
}

Physics::~Physics() { stop(); }

void Physics::start() {
  // A second start keeps the running world. Gravity set before the first start is used below
  // because setGravity() stores it.
  if (world_) return;
  world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(gravity_.x), static_cast<float>(gravity_.y)));
  world_->SetContactListener(contacts_.get());
}

void Physics::stop() {
  if (!world_) return;
  // Records may still be held by events being delivered; mark them gone first.
  for (auto& rec : bodies_) {
    rec->dead = true;
    rec->obj = nullptr;
    rec->body = nullptr;
  }
  for (auto& j : joints_) j->joint = nullptr;
  contacts_->clear();
  // The world frees its bodies and joints in one go, which is why the records' pointers were
  // nulled beforehand instead of being destroyed singly.
  world_.reset();
  bodies_.clear();
  joints_.clear();
  // After a stop() from inside a collision handler, flushRemovals() must not find bodies of the
  // world that is gone.
  pending_.clear();
  // The next world starts from the defaults, whatever this one was set to.
  gravity_ = kDefaultGravity;
  unitsPerMetre_ = kDefaultUnitsPerMetre;
}

void Physics::setGravity(double gx, double gy) {
  gravity_ = {gx, gy};
  if (!world_) return;
  world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
  // Box2D does not move sleeping bodies, so without this a resting stack would ignore the new
  // gravity.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool Physics::setScale(double unitsPerMetre) {
  // Shapes, positions and the factor copied into each record were made with the old scale and
  // would no longer agree. Bodies waiting for removal count too.
  if (!bodies_.empty()) {
    console().line("physics: the scale cannot change while bodies exist");
    return false;
  }
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(unitsPerMetre > 0)) {
    console().line("physics: the scale must be positive");
    return false;
  }
  unitsPerMetre_ = unitsPerMetre;
  return true;
}

BodyRef Physics::addBody(const DisplayPtr& obj, BodyType type, const FixtureSpec& fixture) {
  BodySpec spec;
  spec.type = type;
  spec.fixtures.push_back(fixture);
  return addBody(obj, spec);
}

BodyRef Physics::addBody(const DisplayPtr& obj, const BodySpec& spec) {
  if (!obj) return {};
  if (!world_) {
    console().line("physics: addBody() needs a started world");
    return {};
  }
  // A null or removed object gets an empty reference without a console line.
  if (obj->removed()) return {};
  // A body the object already had leaves first.
  obj->setAttachment(nullptr);

  // In a collision handler the object's previous body stays in the world until the step ends, but
  // its record no longer points to the object, so the new body alone moves it.
  auto rec = std::make_shared<BodyRecord>();
  rec->physics = this;
  rec->obj = obj.get();
  rec->objRef = obj;
  rec->unitsPerMetre = unitsPerMetre_;
  rec->origin = originOf(*obj);

  // Box2D places the body by the object's centre. A 64 x 32 top-left object at (100, 50),
  // unturned, has its centre at (132, 66), which is (4.4, 2.2) m at 30 units per metre.
  Vec2 off = turnScale(*obj, rec->origin, obj->rotation);
  b2BodyDef def;
  def.type = toBox2D(spec.type);
  def.position.Set(static_cast<float>((obj->x + off.x) / unitsPerMetre_),
                   static_cast<float>((obj->y + off.y) / unitsPerMetre_));
  def.angle = static_cast<float>(obj->rotation / kDegPerRad);
  def.bullet = spec.isBullet;
  // A raw pointer, valid because the record stays in bodies_ until its body has been destroyed.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = world_->CreateBody(&def);
  // The pose the body was made from, so the next step does not take it for a move by the scene.
  rec->lastX = obj->x;
  rec->lastY = obj->y;
  rec->lastRotation = obj->rotation;

  addFixtures(rec->body, *obj, spec, unitsPerMetre_);
  // Box2D skips contacts between sleeping and static bodies, so a sensor or a
  // static body made over a resting stack would never see it.
  if (spec.type != BodyType::Dynamic || anyFixture(rec->body, &b2Fixture::IsSensor))
    wakeOverlapping(rec->body);

  bodies_.push_back(rec);
  obj->setAttachment(std::make_unique<BodyAttachment>(rec));
  return BodyRef(rec);
}

namespace {
// The union of a body's fixture boxes; false when it has none.
bool boxOf(const b2Body* body, b2AABB& box) {
  bool any = false;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    // A shape such as a chain has one box per child, so the children are joined one by one.
    for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
      const b2AABB& a = f->GetAABB(c);
      // The first box starts the union, because a fresh b2AABB holds no set values.
      if (any)
        box.Combine(a);
      else
        box = a;
      any = true;
    }
  }
  return any;
}
}  // namespace

// alsoHere adds the area a moved body has left. The two are joined into one box, so a platform
// moved from x 0..2 to 10..12 wakes sleepers anywhere in 0..12.
void Physics::wakeOverlapping(b2Body* body, const b2AABB* alsoHere) {
  b2AABB box;
  bool any = boxOf(body, box);
  if (alsoHere) {
    if (any)
      box.Combine(*alsoHere);
    else
      box = *alsoHere;
    any = true;
  }
  if (!any) return;
  WakeQuery q(body);
  world_->QueryAABB(&q, box);
}

BodyRef Physics::bodyOf(const DisplayObject* obj) const {
  if (!obj) return {};
  // The cast gives null both for no attachment and for one of another kind.
  auto* a = dynamic_cast<BodyAttachment*>(obj->attachment());
  return a ? BodyRef(a->record()) : BodyRef();
}

void Physics::removeBody(const DisplayObject* obj) {
  if (!obj) return;
  if (auto* a = dynamic_cast<BodyAttachment*>(obj->attachment())) {
    // The attachment stays on the object, but its record is dead, so a reference from bodyOf() is
    // no longer valid.
    if (auto rec = a->record()) release(*rec);
  }
}

JointRef Physics::newPivotJoint(const DisplayPtr& a, const DisplayPtr& b, double anchorX, double anchorY) {
  auto ra = dynamic_cast<BodyAttachment*>(a ? a->attachment() : nullptr);
  auto rb = dynamic_cast<BodyAttachment*>(b ? b->attachment() : nullptr);
  auto recA = ra ? ra->record() : nullptr;
  auto recB = rb ? rb->record() : nullptr;
  // Covers null objects, objects without a body, released bodies and a body joined to itself.
  if (!world_ || !recA || !recB || recA->dead || recB->dead || !recA->body || !recB->body || recA == recB) {
    console().line("physics: a pivot joint needs two different bodies");
    return {};
  }
  b2RevoluteJointDef def;
  // Local anchors are worked out from the poses the bodies have now. An object the scene has moved
  // since the last step has not passed its new place to its body yet.
  def.Initialize(
      recA->body, recB->body,
      b2Vec2(static_cast<float>(anchorX / unitsPerMetre_), static_cast<float>(anchorY / unitsPerMetre_)));
  def.collideConnected = false;
  def.enableLimit = false;
  auto rec = std::make_shared<JointRecord>();
  rec->physics = this;
  rec->joint = world_->CreateJoint(&def);
  // Plain pointers, used to find the joints of a body that goes; destroyNow() drops those joints
  // before the body's record.
  rec->a = recA.get();
  rec->b = recB.get();
  joints_.push_back(rec);
  return JointRef(rec);
}

// The caller must hold a shared pointer to the record: the erase at the end may drop the last
// other one. Handlers run after the world's own step has returned, so a joint can go at once even
// there.
void Physics::destroyJoint(JointRecord& rec) {
  if (!rec.joint) return;
  if (world_) world_->DestroyJoint(rec.joint);
  rec.joint = nullptr;
  std::erase_if(joints_, [&](const auto& j) { return j.get() == &rec; });
}

void Physics::release(BodyRecord& rec) {
  if (rec.dead) return;
  // Set first, so references and listeners see the body as gone even while its destruction waits.
  // Further calls return at the check above.
  rec.dead = true;
  rec.obj = nullptr;
  // During a step, bodies still to be synced and events still to be delivered may refer to this
  // one, so it is queued for flushRemovals().
  if (stepping_)
    pending_.push_back(rec.shared_from_this());
  else
    destroyNow(rec);
}

void Physics::destroyNow(BodyRecord& rec) {
  // Erasing the record from bodies_ below could otherwise free it while this method still uses it.
  auto keep = rec.shared_from_this();
  if (rec.body && world_) {
    // Collected first, because destroyJoint() erases from the list being walked. Box2D would
    // delete these joints along with the body and leave their records pointing at freed memory.
    std::vector<std::shared_ptr<JointRecord>> mine;
    for (auto& j : joints_)
      if (j->a == &rec || j->b == &rec) mine.push_back(j);
    for (auto& j : mine) destroyJoint(*j);
    world_->DestroyBody(rec.body);  // ends its contacts; the tracker sees it dead
    // After DestroyBody(), which can itself report ended contacts to the tracker.
    contacts_->forget(&rec);
  }
  rec.body = nullptr;
  std::erase_if(bodies_, [&](const auto& b) { return b.get() == &rec; });
}

void Physics::flushRemovals() {
  // The batch is moved out, so the queue is empty before destruction starts.
  auto batch = std::move(pending_);
  pending_.clear();
  for (auto& rec : batch) destroyNow(*rec);
}

void Physics::step(double dtSeconds) {
  if (!world_) return;
  // The order matters: scene moves go in before the simulation, results come out before the events
  // so that handlers see objects in their new places, and removals wait until the last handler has
  // returned.
  pushSceneChanges();
  stepping_ = true;
  world_->Step(static_cast<float>(dtSeconds), kVelocityIterations, kPositionIterations);
  pullBodies();
  dispatchEvents();
  stepping_ = false;
  flushRemovals();
}

// A scene that moved or turned an object since the last sync moves its body.
void Physics::pushSceneChanges() {
  for (auto& rec : bodies_) {
    DisplayObject* o = rec->obj;
    // Exact comparison works because the last pose is copied from these same fields. Released
    // bodies have no object and are skipped.
    if (!o || (o->x == rec->lastX && o->y == rec->lastY && o->rotation == rec->lastRotation)) continue;
    // The size may have changed since the body was made, so the centre is worked out anew; a
    // change of size alone does not get this far.
    rec->origin = originOf(*o);
    Vec2 off = turnScale(*o, rec->origin, o->rotation);
    // Taken before SetTransform(), which moves the fixture boxes to the new place.
    b2AABB before;
    bool hadBox = boxOf(rec->body, before);
    rec->body->SetTransform(b2Vec2(static_cast<float>((o->x + off.x) / unitsPerMetre_),
                                   static_cast<float>((o->y + off.y) / unitsPerMetre_)),
                            static_cast<float>(o->rotation / kDegPerRad));
    // SetTransform() does not wake the body by itself.
    rec->body->SetAwake(true);
    // A moved static body must not leave sleeping bodies hanging in the air.
    if (rec->body->GetType() != b2_dynamicBody) wakeOverlapping(rec->body, hadBox ? &before : nullptr);
    // Without this a moved static body would be pushed again at each step and keep its neighbours
    // awake.
    rec->lastX = o->x;
    rec->lastY = o->y;
    rec->lastRotation = o->rotation;
  }
}

void Physics::pullBodies() {
  for (auto& rec : bodies_) {
    DisplayObject* o = rec->obj;
    // The simulation does not move static bodies, so their objects keep the exact pose the scene
    // gave them.
    if (!o || rec->body->GetType() == b2_staticBody) continue;
    const b2Transform& t = rec->body->GetTransform();
    double rot = rec->body->GetAngle() * kDegPerRad;
    // The reverse of addBody(): a centre at (132, 66) and 90 degrees has the offset (-16, 32), so
    // the top-left point lands at (148, 34).
    Vec2 off = turnScale(*o, rec->origin, rot);
    o->x = t.p.x * unitsPerMetre_ - off.x;
    o->y = t.p.y * unitsPerMetre_ - off.y;
    o->rotation = rot;
    // The values as written, rounding from Box2D's floats included, so the next push does not
    // mistake them for a move by the scene.
    rec->lastX = o->x;
    rec->lastY = o->y;
    rec->lastRotation = rot;
  }
}

namespace {
// Calls self's listeners about other, unless self has gone meanwhile. An event
// about an other that a handler already removed in this step still arrives
// (other->removed() says so): a bullet that touched two bombs sets off both, and
// each handler decides what a removed body means to it. The objects are the
// event's own, held since the step recorded the pair.
void deliver(CollisionPhase phase, const BodyRecord& self, const DisplayPtr& selfObj,
             const DisplayPtr& otherObj) {
  if (self.listeners.empty() || !selfObj || !otherObj) return;
  auto listeners = self.listeners;  // a listener may add or clear listeners
  for (auto& fn : listeners) {
    // Checked before each call, since the previous listener may have removed self.
    if (self.dead || selfObj->removed()) return;
    CollisionEvent ev;
    ev.phase = phase;
    ev.self = selfObj;
    ev.other = otherObj;
    fn(ev);
  }
}
}  // namespace

void Physics::dispatchEvents() {
  // Objects that only the events still hold go when this batch does: still inside
  // the step, so their bodies leave with the other removals.
  auto events = contacts_->takeEvents();
  for (auto& e : events) {
    // Each pair is told from both sides, first to a's listeners and then to b's, with the roles
    // swapped.
    deliver(e.phase, *e.a, e.objA, e.objB);
    deliver(e.phase, *e.b, e.objB, e.objA);
  }
}

// Taken from the world, so a body released during a step is counted until the step ends.
size_t Physics::bodyCount() const { return world_ ? static_cast<size_t>(world_->GetBodyCount()) : 0; }
size_t Physics::jointCount() const { return world_ ? static_cast<size_t>(world_->GetJointCount()) : 0; }

nlohmann::json Physics::dump() const {
  auto out = nlohmann::json::array();
  for (auto& rec : bodies_) {
    // Bodies awaiting removal are left out, so the list can be shorter than bodyCount() during a
    // step.
    if (rec->dead || !rec->body) continue;
    BodyRef ref(rec);
    nlohmann::json b = nlohmann::json::object();
    if (const DisplayObject* o = rec->obj) {
      if (!o->type.empty()) b["type"] = o->type;
      if (!o->myName.empty()) b["myName"] = o->myName;
      if (!o->name.empty()) b["name"] = o->name;
      if (!o->id.empty()) b["id"] = o->id;
      if (auto* img = dynamic_cast<const Image*>(o)) b["image"] = img->file;
    }
    BodyType t = ref.type();
    b["bodyType"] = t == BodyType::Static ? "static" : t == BodyType::Kinematic ? "kinematic" : "dynamic";
    // Scene units and degrees, as BodyRef gives them. The position is the centre: the 64 x 32
    // object at (100, 50) is listed at (132, 66).
    Vec2 p = ref.position();
    Vec2 v = ref.linearVelocity();
    b["x"] = p.x;
    b["y"] = p.y;
    b["rotation"] = ref.rotation();
    b["vx"] = v.x;
    b["vy"] = v.y;
    b["angularVelocity"] = ref.angularVelocity();
    b["sensor"] = ref.isSensor();
    b["bullet"] = ref.isBullet();
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace eng
