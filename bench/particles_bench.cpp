// Cost of one particle-kit update with 1,000 live particles in flight.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"

namespace {

// Smoke-like particles that neither die nor leave during the run, so the count holds.
eng::ParticleTypeSpec benchSmoke() {
  eng::ParticleTypeSpec s;
  s.image = "smoke.png";
  s.width = 80;
  s.height = 80;
  s.startSpeed = 40;
  s.speedChange = -0.01;
  s.weight = -0.001;
  s.directionSpread = 360;
  s.rotationVariation = 360;
  s.spin = -30;
  s.startAlpha = 0.5;
  s.fadeOutSpeed = -1e-6;
  s.scaleInSpeed = 1e-6;
  s.emissionRadius = 20;
  s.killOutsideScreen = false;
  s.lifetime = 1e12;
  return s;
}

void BM_ParticleUpdate1000(benchmark::State& state) {
  eng::console().setEcho(false);
  eng::Engine engine(eng::EngineOptions{});
  eng::Particles& kit = engine.particles();
  kit.createEmitter("Bench", {.x = 512, .y = 300});
  kit.createType("Smoke", benchSmoke());
  kit.attach("Bench", "Smoke", 1000, 0, 0);
  kit.start("Bench", true);
  engine.runFrame();
  kit.update();
  for (auto _ : state) {
    engine.runFrame();
    kit.update();
  }
  if (kit.liveCount() != 1000) state.SkipWithError("particle count drifted");
  state.counters["live"] = static_cast<double>(kit.liveCount());
}
BENCHMARK(BM_ParticleUpdate1000);

}  // namespace

BENCHMARK_MAIN();
