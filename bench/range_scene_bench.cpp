// Scene changes between the can setups: build plus tear-down of each setup, and
// peak resident memory after 10 and after 200 changes.
#include <fstream>
#include <map>

#include "range_bench_common.h"
#include "scenes/range/can_setups.h"

namespace {

// Peak resident set size of this process in kB.
long peakRssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main() {
  using namespace range_bench;
  World w;
  eng::Engine& e = w.engine;
  const auto& setups = range::canSetups();
  // The can setups are the table's first rows, in their order.
  const auto& rows = play::playScenes();

  // First, before anything else has raised the peak: changes through the scene
  // manager, each scene played for a second with shots.
  auto change = [&](int i) {
    e.scenes().go(rows[static_cast<size_t>(i) % setups.size()].name, eng::Transition::None);
    ShotScript script(e.now());
    double end = e.now() + 1000;
    while (e.now() < end) {
      script.before(e);
      e.runFrame();
    }
  };
  int i = 0;
  for (; i < 10; ++i) change(i);
  long after10 = peakRssKb();
  for (; i < 200; ++i) change(i);
  long after200 = peakRssKb();
  double growth =
      after10 > 0 ? 100.0 * static_cast<double>(after200 - after10) / static_cast<double>(after10) : 0;
  std::printf(
      "range memory: peak RSS after 10 changes %ld kB, after 200 changes %ld kB (%+.1f %%, target within 5 "
      "%%)\n",
      after10, after200, growth);

  // Build plus tear-down, as the scene manager runs them, on a live world.
  constexpr int kRounds = 60;
  std::map<std::string, std::vector<double>> cost;
  for (int round = 0; round < kRounds; ++round)
    for (const auto& s : setups) {
      range::RangeContext ctx;
      ctx.engine = &e;
      auto t0 = Clock::now();
      {
        range::RangeScene scene(ctx, range::canSetupSlots(s));
        eng::GroupPtr group = scene.create();
        e.scenes().view()->insert(group);
        scene.clean();
        group->removeSelf();
      }
      cost[s.title].push_back(msSince(t0));
      e.runFrame();
    }
  std::printf("range scene changes: build + tear-down, p50 of %d rounds\n", kRounds);
  for (const auto& s : setups)
    std::printf(
        "  %-8s %2zu cans  p50 %.3f ms  p99 %.3f ms\n", s.title.c_str(),
        [&] {
          size_t n = 0;
          for (auto& st : s.stands) n += range::canPositions(st.stack, st.top).size();
          return n;
        }(),
        percentile(cost[s.title], 50), percentile(cost[s.title], 99));

  return 0;
}
