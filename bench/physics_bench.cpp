// Cost of the engine's physics layer over bare Box2D: a stand of 56 cans under
// a stream of bullets, the same world built both ways, then the ratio printed.
//
//   cmake --build BUILD --target physics_bench && BUILD/bench/physics_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/physics_shapes.h"

namespace {

// BareWorld divides screen units by this to get Box2D metres, so a 24 x 40 can is 0.6 m x 1 m. The
// comparison holds only while the engine uses the same scale.
constexpr double kUnitsPerMetre = 40;
// Positive pulls down, since y grows downwards here as on the screen.
constexpr double kGravity = 4.9;
constexpr double kDt = 1.0 / 60;
constexpr int kSteps = 600;    // ten seconds of play per run
// Steps 0, 6, ... 594 fire, which makes 100 bullets in a run of 600 steps.
constexpr int kShotEvery = 6;  // steps between bullets
constexpr int kColumns = 7, kRows = 8;
constexpr double kCanW = 24, kCanH = 40;
constexpr double kStandLeft = 665, kStandTop = 420, kStandW = 240, kStandH = 24;
constexpr double kBulletLeft = 150, kBulletW = 8, kBulletH = 4;
constexpr double kShotForce = 1200;

// A rectangle by its centre and full size in screen units. Box2D wants half sizes and the engine's
// image calls a top left corner, so each side converts.
struct Box {
  double cx, cy, w, h;
};

// Centres the columns on the stand and stacks the rows upwards from its top. The cans take 7 * 24
// = 168 of 240 units, leaving 36 at each side, so column 0 starts at x = 701. Row 0 spans y 380 to
// 420 and row 7 spans y 100 to 140.
Box canBox(int col, int row) {
  double left = kStandLeft + (kStandW - kColumns * kCanW) / 2 + col * kCanW;
  double top = kStandTop - kCanH * (row + 1);
  return {left + kCanW / 2, top + kCanH / 2, kCanW, kCanH};
}

// Walls outside a 1024 x 600 screen: floor, right, left.
const Box kWalls[] = {{512, 700, 4096, 50}, {1124, -480, 50, 2400}, {-100, -480, 50, 2400}};

// The height of shot k: sweeps the stack from top to bottom.
double shotTop(int k) { return 90 + (k * 37) % 330; }

// ---- through the engine ----

struct EngineWorld {
  eng::Engine& engine;
  eng::GroupPtr scene;
  int shots = 0;

  // Adds the stand, then the cans row by row from the bottom, then the walls. BareWorld must keep
  // the same order and materials, because Box2D's contact solving depends on creation order and
  // the two runs would otherwise drift apart.
  explicit EngineWorld(eng::Engine& e) : engine(e), scene(eng::newGroup(&e.stage())) {
    auto& physics = engine.physics();
    physics.start();
    physics.setGravity(0, kGravity);
    auto stand = eng::newImageRect(scene.get(), "stand-1.png", kStandW, kStandH, kStandLeft, kStandTop);
    stand->type = stand->myName = "popStand";
    eng::FixtureSpec standMat;
    standMat.friction = 0.5;
    auto standBody = physics.addBody(stand, eng::BodyType::Static, standMat);
    eng::FixtureSpec canMat;
    canMat.density = 0.2;
    canMat.friction = 0.1;
    canMat.bounce = 0.5;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) {
        Box b = canBox(col, row);
        auto can = eng::newImageRect(scene.get(), "soda_can.png", b.w, b.h, b.cx - b.w / 2, b.cy - b.h / 2);
        physics.addBody(can, eng::BodyType::Dynamic, canMat);
      }
    eng::FixtureSpec wallMat;
    wallMat.friction = 0.3;
    wallMat.bounce = 0.2;
    for (const Box& w : kWalls) {
      auto wall = eng::newRect(scene.get(), w.cx - w.w / 2, w.cy - w.h / 2, w.w, w.h);
      // A wall removes whatever starts to touch it, can or bullet, so bodies that fly off do not
      // pile up and slow the later steps.
      physics.addBody(wall, eng::BodyType::Static, wallMat)
          .addCollisionListener([](const eng::CollisionEvent& ev) {
            if (ev.phase == eng::CollisionPhase::Began) ev.other->removeSelf();
          });
    }
    // The stand must check the type: the bottom cans rest on it and have to stay, while a bullet
    // that hits it goes.
    standBody.addCollisionListener([](const eng::CollisionEvent& ev) {
      if (ev.phase == eng::CollisionPhase::Began && ev.other->type == "bullet") ev.other->removeSelf();
    });
  }

  // The engine outlives this world and serves the next one, so physics is stopped and the scene's
  // objects are taken off the stage here.
  ~EngineWorld() {
    engine.physics().stop();
    scene->removeSelf();
  }

  // The running shot count picks the height through shotTop, so shot k starts at the same place in
  // both worlds.
  void fire() {
    auto img = eng::newImageRect(scene.get(), "glock_bullet1.png", kBulletW, kBulletH, kBulletLeft,
                                 shotTop(shots++));
    eng::FixtureSpec mat;
    mat.density = 40;
    mat.friction = 0.5;
    mat.bounce = 0.05;
    eng::BodySpec spec;
    spec.fixtures = {mat};
    spec.isBullet = true;
    img->type = img->myName = "bullet";
    engine.physics().addBody(img, spec).applyForce(kShotForce, 0, img->x, img->y);
  }

  // Firing comes before the physics step, so a new bullet's force already acts in the step that
  // follows.
  void step(int i) {
    if (i % kShotEvery == 0) fire();
    engine.physics().step(kDt);
  }
};

// ---- bare Box2D, same bodies and the same removal rules ----

enum class Kind { Can, Stand, Wall, Bullet };

// Listens to its own world's contacts. Each body carries its Kind in the user data, which is all
// the removal rules need, and bodies to be removed wait in doomed_ until the step is over.
class BareWorld : public b2ContactListener {
 public:
  BareWorld() : world_(b2Vec2(0, static_cast<float>(kGravity))) {
    // Box2D keeps this raw pointer, so the object must stay at its address while the world runs.
    world_.SetContactListener(this);
    // The density of 1 has no effect on a static body, which has no mass; the same goes for the
    // walls.
    add(b2_staticBody, {kStandLeft + kStandW / 2, kStandTop + kStandH / 2, kStandW, kStandH}, 1, 0.5, 0,
        Kind::Stand);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col)
        add(b2_dynamicBody, canBox(col, row), 0.2, 0.1, 0.5, Kind::Can);
    for (const Box& w : kWalls) add(b2_staticBody, w, 1, 0.3, 0.2, Kind::Wall);
  }

  void step(int i) {
    if (i % kShotEvery == 0) fire();
    world_.Step(static_cast<float>(kDt), eng::Physics::kVelocityIterations,
                eng::Physics::kPositionIterations);
    // Box2D locks the world during Step, so bodies condemned by BeginContact can only be destroyed
    // here. The list is then emptied, since its pointers are dead.
    for (b2Body* b : doomed_) world_.DestroyBody(b);
    doomed_.clear();
  }

  b2World& world() { return world_; }

  // Box2D does not promise which fixture is the wall or stand, so each body is judged against the
  // other both ways round.
  void BeginContact(b2Contact* c) override {
    b2Body* a = c->GetFixtureA()->GetBody();
    b2Body* b = c->GetFixtureB()->GetBody();
    judge(a, b);
    judge(b, a);
  }

 private:
  static Kind kindOf(b2Body* b) { return static_cast<Kind>(b->GetUserData().pointer); }

  // Condemns other if self is a wall, or if self is the stand and other a bullet. The search keeps
  // a body from being listed twice, as when it meets the floor and a side wall in one step;
  // destroying it twice would corrupt the world.
  void judge(b2Body* self, b2Body* other) {
    Kind k = kindOf(self);
    bool removes = k == Kind::Wall || (k == Kind::Stand && kindOf(other) == Kind::Bullet);
    if (!removes) return;
    for (b2Body* d : doomed_)
      if (d == other) return;
    doomed_.push_back(other);
  }

  b2Body* add(b2BodyType type, const Box& box, double density, double friction, double bounce, Kind kind,
              bool bullet = false) {
    b2BodyDef def;
    def.type = type;
    // The stand's centre (785, 432) becomes (19.625, 10.8) metres.
    def.position.Set(static_cast<float>(box.cx / kUnitsPerMetre),
                     static_cast<float>(box.cy / kUnitsPerMetre));
    def.bullet = bullet;
    def.userData.pointer = static_cast<uintptr_t>(kind);
    b2Body* body = world_.CreateBody(&def);
    // The same rectangle the engine makes: drawn outline = core + skin.
    eng::BoxCore core = eng::boxCore(box.w / 2 / kUnitsPerMetre, box.h / 2 / kUnitsPerMetre);
    b2PolygonShape shape;
    shape.SetAsBox(static_cast<float>(core.halfW), static_cast<float>(core.halfH));
    b2FixtureDef fd;
    fd.shape = &shape;
    // Box2D computes mass from the core's area without the skin, so the density is scaled by the
    // factor that comes with the core.
    fd.density = static_cast<float>(density * core.densityFactor);
    fd.friction = static_cast<float>(friction);
    fd.restitution = static_cast<float>(bounce);
    // The fixture clones the shape, so the local one may go out of scope.
    body->CreateFixture(&fd);
    return body;
  }

  void fire() {
    double top = shotTop(shots_++);
    Box b{kBulletLeft + kBulletW / 2, top + kBulletH / 2, kBulletW, kBulletH};
    b2Body* body = add(b2_dynamicBody, b, 40, 0.5, 0.05, Kind::Bullet, true);
    // Box2D clears forces after each Step, so this acts once, as an impulse of 1200 / 60 = 20
    // newton seconds.
    body->ApplyForce(b2Vec2(static_cast<float>(kShotForce), 0), body->GetWorldCenter(), true);
  }

  b2World world_;
  std::vector<b2Body*> doomed_;
  int shots_ = 0;
};

// Built on first use, which falls outside the timed stretches, and shared by every EngineWorld;
// only one such world may exist at a time.
eng::Engine& sharedEngine() {
  static eng::Engine engine{eng::EngineOptions{}};
  return engine;
}

void BM_EnginePhysics(benchmark::State& state) {
  size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<EngineWorld>(sharedEngine());
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->step(i);
    state.PauseTiming();
    // Counted before the world is torn down. A figure far from the bare run's would mean that the
    // two simulations did different work.
    left = sharedEngine().physics().bodyCount();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["bodies_left"] = static_cast<double>(left);
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()));
}

void BM_BareBox2D(benchmark::State& state) {
  size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BareWorld>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->step(i);
    state.PauseTiming();
    left = static_cast<size_t>(world->world().GetBodyCount());
    world.reset();
    state.ResumeTiming();
  }
  state.counters["bodies_left"] = static_cast<double>(left);
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()));
}

// Both sides in turn within each iteration, so that a busy machine slows them
// alike; the counters hold the time per run of each and their ratio.
void BM_EngineOverBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double engineSec = 0, bareSec = 0;
  // The library's own time for this benchmark includes building and tearing down both worlds; only
  // the clock readings around the step loops count. The inner scopes end one world before the
  // other is built.
  for (auto _ : state) {
    {
      EngineWorld world(sharedEngine());
      auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) world.step(i);
      engineSec += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    {
      BareWorld world;
      auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) world.step(i);
      bareSec += std::chrono::duration<double>(Clock::now() - t0).count();
    }
  }
  double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSec / n * 1e3;
  state.counters["bare_ms"] = bareSec / n * 1e3;
  state.counters["ratio"] = bareSec > 0 ? engineSec / bareSec : 0;
}

// Repeated, and the ratio taken of the medians, since a busy machine makes
// single runs of either side jump by more than the layer costs.
BENCHMARK(BM_EnginePhysics)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EngineOverBare)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each repetition's CPU time per iteration so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the library also reports aggregates such as the mean; the run type check
  // keeps them out of the samples. The function name carries no repetition suffix, so it matches
  // the names main asks for.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        cpu_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
        for (const char* k : {"ratio", "engine_ms", "bare_ms"})
          if (auto c = r.counters.find(k); c != r.counters.end())
            cpu_[r.run_name.function_name + "." + k].push_back(c->second);
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // Returns 0 for a benchmark that did not run, for instance one filtered out, and main then skips
  // its line. Five samples give index 2, the middle one; an even count gives the upper of the
  // middle two.
  double median(const std::string& name) const {
    auto it = cpu_.find(name);
    if (it == cpu_.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double engine = reporter.median("BM_EnginePhysics"), bare = reporter.median("BM_BareBox2D");
  if (engine > 0 && bare > 0)
    std::printf("engine step / bare Box2D step, separate runs (medians): %.3f\n", engine / bare);
  // The three medians are taken separately, so the printed ratio need not equal the printed times
  // divided.
  if (double r = reporter.median("BM_EngineOverBare.ratio"); r > 0)
    std::printf(
        "physics, 10 s of 56 cans under bullets: ours %.2f ms, baseline %.2f ms (bare Box2D), ratio %.3f "
        "(interleaved median, target at most 1.2)\n",
        reporter.median("BM_EngineOverBare.engine_ms"), reporter.median("BM_EngineOverBare.bare_ms"), r);
  benchmark::Shutdown();
  return 0;
}
