// Setup 1 played headless, a shot every 100 ms for 20 s of virtual time: the cost
// of one frame's update against a plain Box2D world of its own holding the same
// bodies, stepped the same way (one b2World::Step of 1/60 s a frame, no contact
// listener). Bodies the game adds (bullets) are copied into it as they appear,
// and the ones the game removes leave it, outside the timing; the two are timed
// in turn each frame.
#include <box2d/box2d.h>

#include <map>

#include "engine/particles.h"
#include "engine/physics.h"
#include "range_bench_common.h"

namespace {

// The plain world: one body for each of the game's, built from its definition.
class MirrorWorld {
 public:
  explicit MirrorWorld(const b2World& source) : world_(source.GetGravity()) {}

  // Adds the bodies that appeared in the game's world and drops those it lost.
  void follow(b2World& source) {
    std::map<b2Body*, b2Body*> kept;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
      auto it = copies_.find(b);
      // A freed body's memory can come back as a new one: a jump tells them apart.
      if (it != copies_.end() && b2DistanceSquared(it->second.lastSeen, b->GetPosition()) < 4) {
        it->second.lastSeen = b->GetPosition();
        kept[b] = it->second.body;
        copies_.erase(it);
      } else {
        kept[b] = copy(*b);
      }
    }
    for (auto& [src, c] : copies_) world_.DestroyBody(c.body);
    copies_.clear();
    for (auto& [src, body] : kept) copies_[src] = Copy{body, src->GetPosition()};
  }

  void step() {
    world_.Step(static_cast<float>(eng::Engine::kFrameMs / 1000), eng::Physics::kVelocityIterations,
                eng::Physics::kPositionIterations);
  }
  int bodies() const { return world_.GetBodyCount(); }

 private:
  struct Copy {
    b2Body* body;
    b2Vec2 lastSeen;
  };

  b2Body* copy(const b2Body& b) {
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.linearDamping = b.GetLinearDamping();
    def.angularDamping = b.GetAngularDamping();
    def.allowSleep = b.IsSleepingAllowed();
    def.awake = b.IsAwake();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.enabled = b.IsEnabled();
    def.gravityScale = b.GetGravityScale();
    b2Body* body = world_.CreateBody(&def);
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      body->CreateFixture(&fd);
    }
    return body;
  }

  b2World world_;
  std::map<b2Body*, Copy> copies_;
};

}  // namespace

int main() {
  using namespace range_bench;
  World w;
  eng::Engine& e = w.engine;
  constexpr double kPlayMs = 20000;
  constexpr int kRuns = 5;  // fresh plays, pooled, so the tail is not one frame's luck
  std::vector<double> update, step, bare;
  size_t maxParticles = 0, maxBodies = 0;
  int shots = 0, joints = 0;
  for (int run = 0; run < kRuns; ++run) {
    e.scenes().go(setup1(), eng::Transition::None);
    b2World& source = *e.physics().world();
    joints = std::max(joints, source.GetJointCount());
    MirrorWorld mirror(source);
    mirror.follow(source);
    // Registered after the scene's own handler, so it runs last before the step.
    Clock::time_point beforeStep;
    auto mark = e.onFrame([&beforeStep](const eng::FrameEvent&) { beforeStep = Clock::now(); });
    ShotScript script(e.now());
    double end = e.now() + kPlayMs;
    bool oursFirst = true;
    while (e.now() < end) {
      script.before(e);
      inTurn(
          oursFirst,
          [&] {
            auto t0 = Clock::now();
            e.runFrame();
            auto t1 = Clock::now();
            update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            step.push_back(std::chrono::duration<double, std::milli>(t1 - beforeStep).count());
          },
          [&] {
            auto t0 = Clock::now();
            mirror.step();
            bare.push_back(msSince(t0));
          });
      mirror.follow(source);
      maxParticles = std::max(maxParticles, e.particles().liveCount());
      maxBodies = std::max(maxBodies, e.physics().bodyCount());
    }
    shots += script.shots();
  }

  double u50 = percentile(update, 50), u99 = percentile(update, 99);
  double s50 = percentile(step, 50), s99 = percentile(step, 99);
  double b50 = percentile(bare, 50), b99 = percentile(bare, 99);
  std::printf(
      "range play: Setup 1, %d plays of %.0f s virtual with a shot every 100 ms (%d shots), %zu frames,\n"
      "  up to %zu bodies and %zu particles at once%s\n",
      kRuns, kPlayMs / 1000, shots, update.size(), maxBodies, maxParticles,
      joints ? " (its joints are not copied)" : "");
  std::printf("  frame update (input..physics, no drawing)  p50 %.4f ms  p99 %.4f ms\n", u50, u99);
  std::printf("  Physics::step (step + sync + events)       p50 %.4f ms  p99 %.4f ms\n", s50, s99);
  std::printf("  plain b2World, same bodies, Step           p50 %.4f ms  p99 %.4f ms\n", b50, b99);
  std::printf(
      "range play, Setup 1 frame update p99: ours %.4f ms, baseline %.4f ms (plain b2World p99), "
      "ratio %.2f (target at most 1.5)\n",
      u99, b99, b99 > 0 ? u99 / b99 : 0.0);
  return 0;
}
