// Setup 1 played headless, a shot every 100 ms for 20 s of virtual time: the cost
// of one frame's update against the bare physics step of the same world.
#include <box2d/box2d.h>

#include "engine/particles.h"
#include "engine/physics.h"
#include "range_bench_common.h"

int main() {
  using namespace range_bench;
  World w;
  eng::Engine& e = w.engine;
  constexpr double kPlayMs = 20000;
  constexpr int kRuns = 5;  // fresh plays, pooled, so the tail is not one frame's luck
  std::vector<double> update, step, world;
  size_t maxParticles = 0, maxBodies = 0;
  int shots = 0;
  for (int run = 0; run < kRuns; ++run) {
    e.scenes().go(setup1(), eng::Transition::None);
    // Registered after the scene's own handler, so it runs last before the step.
    Clock::time_point beforeStep;
    auto mark = e.onFrame([&beforeStep](const eng::FrameEvent&) { beforeStep = Clock::now(); });
    ShotScript script(e.now());
    double end = e.now() + kPlayMs;
    while (e.now() < end) {
      script.before(e);
      auto t0 = Clock::now();
      e.runFrame();
      auto t1 = Clock::now();
      update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      step.push_back(std::chrono::duration<double, std::milli>(t1 - beforeStep).count());
      world.push_back(e.physics().world()->GetProfile().step);
      maxParticles = std::max(maxParticles, e.particles().liveCount());
      maxBodies = std::max(maxBodies, e.physics().bodyCount());
    }
    shots += script.shots();
  }

  double u50 = percentile(update, 50), u99 = percentile(update, 99);
  double s50 = percentile(step, 50), s99 = percentile(step, 99);
  double w50 = percentile(world, 50), w99 = percentile(world, 99);
  std::printf(
      "range play: Setup 1, %d plays of %.0f s virtual with a shot every 100 ms (%d shots), %zu frames,\n"
      "  up to %zu bodies and %zu particles at once\n",
      kRuns, kPlayMs / 1000, shots, update.size(), maxBodies, maxParticles);
  std::printf("  frame update (input..physics, no drawing)  p50 %.4f ms  p99 %.4f ms\n", u50, u99);
  std::printf("  Physics::step (step + sync + events)       p50 %.4f ms  p99 %.4f ms\n", s50, s99);
  std::printf("  bare b2World::Step                         p50 %.4f ms  p99 %.4f ms\n", w50, w99);
  std::printf(
      "range play, Setup 1 frame update p99: ours %.4f ms, baseline %.4f ms (bare b2World::Step p99), "
      "ratio %.2f (target at most 1.5)\n",
      u99, w99, w99 > 0 ? u99 / w99 : 0.0);
  return 0;
}
