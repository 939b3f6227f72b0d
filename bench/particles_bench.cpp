// Cost of one particle-kit update with 1,000 live particles in flight, against
// the loop a game without the kit would write: a list of images it moves itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/display.h"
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

// The same smoke by hand: each puff an image on the stage with its own velocity,
// braked, lifted, turned, faded and grown every frame.
void BM_HandWrittenLoop1000(benchmark::State& state) {
  eng::console().setEcho(false);
  eng::Engine engine(eng::EngineOptions{});
  const eng::ParticleTypeSpec s = benchSmoke();
  struct Puff {
    std::shared_ptr<eng::Image> image;
    double vx, vy;
  };
  std::vector<Puff> puffs;
  eng::GroupPtr layer = eng::newGroup(&engine.stage());
  for (int i = 0; i < 1000; ++i) {
    double a = i * 2 * eng::kPi / 1000, r = s.emissionRadius * ((i * 7) % 10) / 10.0;
    auto img = eng::newImage(engine, layer.get(), s.image);
    img->width = s.width;
    img->height = s.height;
    img->x = 512 + r * std::cos(a);
    img->y = 300 + r * std::sin(a);
    img->rotation = (i * 37) % 360;
    img->alpha = s.startAlpha;
    puffs.push_back({img, s.startSpeed * std::sin(a), -s.startSpeed * std::cos(a)});
  }
  const double dt = eng::Engine::kFrameMs / 1000.0;
  for (auto _ : state) {
    engine.runFrame();
    for (auto& p : puffs) {
      eng::Image& img = *p.image;
      img.x += p.vx * dt;
      img.y += p.vy * dt;
      double keep = std::max(0.0, 1 + s.speedChange * dt);
      p.vx *= keep;
      p.vy = p.vy * keep + 980 * s.weight * dt;
      img.rotation += s.spin * dt;
      img.alpha = std::clamp(img.alpha + s.fadeOutSpeed * dt, 0.0, 1.0);
      img.xScale = img.yScale = img.xScale + s.scaleInSpeed * dt;
    }
  }
  state.counters["live"] = static_cast<double>(puffs.size());
}
BENCHMARK(BM_HandWrittenLoop1000);

// Keeps each benchmark's time per iteration so that main can print the ratio.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        ns_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double ns(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double ours = reporter.ns("BM_ParticleUpdate1000"), base = reporter.ns("BM_HandWrittenLoop1000");
  if (ours > 0 && base > 0)
    std::printf(
        "particles, frame with 1,000 live: ours %.1f us, baseline %.1f us (hand-written loop), ratio %.2f\n",
        ours / 1e3, base / 1e3, ours / base);
  benchmark::Shutdown();
  return 0;
}
