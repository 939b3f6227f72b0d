// Blast bombs: the bomb handler, the short-lived sensor circle and its push.
#include "scenes/setups/blast_circle.h"

#include "scenes/range/range_bodies.h"
#include "scenes/range/range_scene.h"

namespace setups {

// Turns a bullet's hit on a bomb into an explosion and a brief push on nearby bodies. The listener
// from arm() leads to setOffBy(), which starts two scene timers: the first swaps the bomb for a
// sensor circle, the second removes that circle. While it exists, the circle's own listener
// applies blastForce() to bodies that begin touching it. For example, dx = 30 gives 80 - 30 + 12 =
// 62, dx = -30 gives -62, and dx = 100 gives -8, a pull back.
eng::Vec2 blastForce(double dx, double dy) {
  double fx = dx < 0 ? -(kBlastReach + dx) - kBlastKick : kBlastReach - dx + kBlastKick;
  return {fx, dy};
}

std::shared_ptr<eng::Image> makeBomb(range::RangeScene& scene, double left, double top, eng::BodyType type,
                                     const std::string& tag) {
  auto bomb = eng::newImage(scene.engine(), nullptr, kBombImage, left, top);
  auto f = eng::material(0.2, 0.1, 0.5);
  scene.engine().physics().addBody(bomb, type, f);
  bomb->name = tag;
  bomb->type = tag;
  scene.group().insert(bomb);
  return bomb;
}

std::shared_ptr<BlastBomb> BlastBomb::arm(range::RangeScene& scene, eng::DisplayPtr bomb,
                                          ExplosionPtr explosion, eng::SoundPtr sound, BlastParams params) {
  auto blast =
      std::make_shared<BlastBomb>(scene, bomb, std::move(explosion), std::move(sound), std::move(params));
  // With a weak pointer the listener does not keep the BlastBomb alive, and a hit after its owner
  // has let go does nothing.
  std::weak_ptr<BlastBomb> weak = blast;
  scene.engine().physics().bodyOf(bomb.get()).addCollisionListener([weak](const eng::CollisionEvent& ev) {
    if (auto b = weak.lock()) b->onBombCollision(ev);
  });
  return blast;
}

BlastBomb::BlastBomb(range::RangeScene& scene, eng::DisplayPtr bomb, ExplosionPtr explosion,
                     eng::SoundPtr sound, BlastParams params)
    : scene_(scene),
      bomb_(std::move(bomb)),
      explosion_(std::move(explosion)),
      sound_(std::move(sound)),
      params_(std::move(params)) {}

void BlastBomb::onBombCollision(const eng::CollisionEvent& ev) {
  // The bomb stays until its circle is made, so goneOff_ keeps it from going twice.
  range::setOffOnce(ev, goneOff_, [this] { goOff(); });
}

void BlastBomb::goOff() {
  goneOff_ = true;
  eng::Engine& e = scene_.engine();
  std::weak_ptr<BlastBomb> weak = weak_from_this();
  // The circle is a new body: it must wait until the physics step is over.
  scene_.addTimer(e.timers().after(kCircleDelayMs, [weak] {
    if (auto b = weak.lock()) b->makeCircle();
  }));
  if (explosion_) {
    auto* img = dynamic_cast<const eng::SizedObject*>(bomb_.get());
    double size = img ? explosionSizeFor(*img) : bomb_->contentWidth() + kExplosionExtra;
    explosion_->newExplosion(bomb_->x, bomb_->y, size);
  }
  if (sound_) e.audio().play(sound_, 0);
  scene_.addTimer(e.timers().after(kCircleRemoveMs, [weak] {
    if (auto b = weak.lock()) b->removeCircle();
  }));
}

void BlastBomb::makeCircle() {
  // Where the bomb is now: a dynamic bomb may have moved since the hit.
  double cx = bomb_->x, cy = bomb_->y;
  auto circle = eng::newCircle(nullptr, cx, cy, params_.displayRadius);
  bomb_->removeSelf();
  circle->fill = eng::Color{0, 0, 0, 0};
  circle->hasFill = true;
  // Only bodyRadius decides who is pushed; displayRadius shapes just the transparent drawing. As a
  // sensor the circle reports contacts without blocking anything.
  eng::FixtureSpec f;
  f.radius = params_.bodyRadius;
  f.isSensor = true;
  scene_.engine().physics().addBody(circle, eng::BodyType::Static, f);
  circle->myName = params_.circleName;
  scene_.group().insert(circle);
  circle_ = circle;
  ++circlesMade_;
  // Captures the physics pointer and a copy of the name instead of this, so the listener does not
  // depend on the BlastBomb.
  eng::Physics* physics = &scene_.engine().physics();
  std::string name = params_.circleName;
  physics->bodyOf(circle.get()).addCollisionListener([physics, name](const eng::CollisionEvent& ev) {
    if (ev.phase != eng::CollisionPhase::Began || !ev.self || ev.self->myName != name) return;
    if (!ev.other || ev.other->removed()) return;
    auto push = blastForce(ev.other->x - ev.self->x, ev.other->y - ev.self->y);
    // At the circle's centre, not the body's: an off-centre body also turns.
    physics->bodyOf(ev.other.get()).applyForce(push.x, push.y, ev.self->x, ev.self->y);
  });
}

// Both timers start at the hit, so the circle lasts about 100 - 10 = 90 ms. Without a circle this
// does nothing.
void BlastBomb::removeCircle() {
  if (!circle_) return;
  circle_->removeSelf();
  circle_.reset();
}

}  // namespace setups
