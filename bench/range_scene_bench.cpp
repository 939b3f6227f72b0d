// Scene changes. First every one of the 24 play scenes entered through the scene
// manager without a crossfade (the outgoing scene's tear-down, the new one's build
// and its first frame), many rounds. Then the whole app, drawn on a software
// renderer, changing scenes the way a player does: the MENU tab, a scene button,
// the loading scene and the crossfades; the worst frame (update + draw) of each.
// (Memory over many scene changes is app_memory_bench's.)
#include <map>

#include "app_run.h"
#include "scenes/menus/loading_scene.h"
#include "scenes/menus/tab_menu.h"

namespace {

using namespace range_bench;

void throughSceneManager() {
  World w;
  eng::Engine& e = w.engine;
  const auto& scenes = play::playScenes();
  constexpr int kRounds = 20;
  std::map<std::string, std::vector<double>> cost;
  for (int round = 0; round < kRounds; ++round)
    for (const auto& s : scenes) {
      auto t0 = Clock::now();
      if (!e.scenes().go(s.name, eng::Transition::None)) {
        std::fprintf(stderr, "range_scene_bench: the change to %s was refused\n", s.name);
        std::exit(1);
      }
      e.runFrame();
      cost[s.name].push_back(msSince(t0));
      for (int f = 0; f < 5; ++f) e.runFrame();
    }
  std::printf("scene changes through the scene manager: tear-down + build + first frame, %d rounds\n",
              kRounds);
  double lo = 1e9, hi = 0;
  std::string worst;
  for (const auto& s : scenes) {
    double p50 = percentile(cost[s.name], 50);
    std::printf("  %-14s p50 %.3f ms  p99 %.3f ms\n", s.button.label, p50, percentile(cost[s.name], 99));
    lo = std::min(lo, p50);
    if (p50 > hi) hi = p50, worst = s.button.label;
  }
  std::printf("scene change, 24 play scenes through the scene manager, p50: ours %.3f to %.3f ms (%s)\n", lo,
              hi, worst.c_str());
}

// Taps the centre of a button of the current scene's tab menu.
bool tap(eng::Engine& e, const std::string& id) {
  auto* host = dynamic_cast<const menus::TabMenuHost*>(e.scenes().current());
  const menus::TabMenu* menu = host ? host->tabMenu() : nullptr;
  auto button = menu ? menu->button(id) : nullptr;
  if (!button) return false;
  eng::Bounds b = button->contentBounds();
  double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  e.queueTouch(1, eng::TouchPhase::Began, x, y);
  e.runFrame();
  e.queueTouch(1, eng::TouchPhase::Ended, x, y);
  return true;
}

void throughTabMenu() {
  TempDocs docs("range_scene_bench");
  DrawnApp app(docs.path());
  eng::Engine& e = app.engine;
  double updateMs = 0, drawMs = 0;  // the last frame's two parts
  auto frame = [&] {
    auto t0 = Clock::now();
    e.runFrame();
    updateMs = msSince(t0);
    auto t1 = Clock::now();
    app.renderer->draw();
    drawMs = msSince(t1);
    return updateMs + drawMs;
  };
  for (int f = 0; f < 20; ++f) frame();
  std::vector<double> worst;
  std::string worstScene;
  double worstMs = 0, worstUpdate = 0, worstDraw = 0;
  for (const auto& s : play::playScenes()) {
    // The player closes any ad that came up and turns down the rate prompt.
    while (app.game->ads().closeTop()) frame();
    while (const eng::AlertInfo* alert = e.alerts().top()) {
      e.alerts().answer(static_cast<int>(alert->buttons.size()));
      frame();
    }
    if (!tap(e, "menuButtonID")) {
      std::fprintf(stderr, "range_scene_bench: no tab menu in %s\n",
                   e.scenes().requested().value_or("?").c_str());
      std::exit(1);
    }
    for (int f = 0; f < 20; ++f) frame();  // the menu slides up
    if (!tap(e, s.button.id)) {
      std::fprintf(stderr, "range_scene_bench: no button %s\n", s.button.id);
      std::exit(1);
    }
    // Crossfade into the loading scene, its wait, the crossfade into the play scene.
    double end = e.now() + 2 * eng::SceneManager::kTearDownMs + menus::LoadingScene::kWaitMs + 200;
    double most = 0;
    while (e.now() < end)
      if (double ms = frame(); ms > most) {
        most = ms;
        if (ms > worstMs)
          worstMs = ms, worstUpdate = updateMs, worstDraw = drawMs, worstScene = s.button.label;
      }
    if (e.scenes().requested() != s.name) {
      std::fprintf(stderr, "range_scene_bench: the change ended in %s, not %s\n",
                   e.scenes().requested().value_or("?").c_str(), s.name);
      std::exit(1);
    }
    worst.push_back(most);
  }
  std::printf("scene changes through the tab menu: %zu, each the worst frame (update + software draw)\n",
              worst.size());
  std::printf(
      "scene change through the tab menu, worst frame: ours %.2f ms (into %s: update %.2f ms, draw %.2f ms; "
      "median of the %zu worst %.2f ms)\n",
      worstMs, worstScene.c_str(), worstUpdate, worstDraw, worst.size(), percentile(worst, 50));
}

}  // namespace

int main() {
  SDL_Init(0);
  throughSceneManager();
  try {
    throughTabMenu();
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "range_scene_bench: %s\n", ex.what());
    return 1;
  }
  SDL_Quit();
  return 0;
}
