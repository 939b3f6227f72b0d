// Scene changes between the can setups: build plus tear-down of each setup.
// (Memory over many scene changes is app_memory_bench's.)
#include <map>

#include "range_bench_common.h"
#include "scenes/setups/can_setups.h"

int main() {
  using namespace range_bench;
  World w;
  eng::Engine& e = w.engine;
  const auto& setups = setups::canSetups();

  // Build plus tear-down, as the scene manager runs them, on a live world.
  constexpr int kRounds = 60;
  std::map<int, std::vector<double>> cost;
  for (int round = 0; round < kRounds; ++round)
    for (const auto& s : setups) {
      range::RangeContext ctx;
      ctx.engine = &e;
      const play::PlayScene& row = rowLabelled("Setup " + std::to_string(s.number));
      auto t0 = Clock::now();
      {
        auto scene = row.build(ctx);
        eng::GroupPtr group = scene->create();
        e.scenes().view()->insert(group);
        scene->clean();
        group->removeSelf();
      }
      cost[s.number].push_back(msSince(t0));
      e.runFrame();
    }
  std::printf("range scene changes: build + tear-down, p50 of %d rounds\n", kRounds);
  for (const auto& s : setups)
    std::printf(
        "  Setup %d %2zu cans  p50 %.3f ms  p99 %.3f ms\n", s.number,
        [&] {
          size_t n = 0;
          for (auto& st : s.stands) n += setups::canPositions(st.stack, st.top).size();
          return n;
        }(),
        percentile(cost[s.number], 50), percentile(cost[s.number], 99));
  double lo = 1e9, hi = 0;
  for (const auto& s : setups) {
    lo = std::min(lo, percentile(cost[s.number], 50));
    hi = std::max(hi, percentile(cost[s.number], 50));
  }
  std::printf("range scene change, Setups 1 to 8 build + tear-down p50: ours %.3f to %.3f ms (no baseline)\n",
              lo, hi);

  return 0;
}
