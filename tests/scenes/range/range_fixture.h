// A headless engine with the play scenes and their loading scenes registered, the
// real natural image sizes, and short-cuts to touch and look into a range scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "scenes/menus/loading_scene.h"
#include "scenes/play_scenes.h"
#include "scenes/range/range_scene.h"

namespace range_test {

inline eng::EngineOptions options(int pixelW = 1024, int pixelH = 600,
                                  const std::string& platform = "Linux") {
  eng::EngineOptions o;
  o.assetsDir = PLINKAROO_TEST_ASSETS;
  o.device.pixelWidth = pixelW;
  o.device.pixelHeight = pixelH;
  o.device.platformName = platform;
  return o;
}

// Images of a group showing a file, bottom first.
inline std::vector<eng::DisplayPtr> imagesOf(const eng::Group& g, const std::string& file) {
  std::vector<eng::DisplayPtr> out;
  for (auto& c : g.children())
    if (auto* img = dynamic_cast<const eng::Image*>(c.get()); img && img->file == file) out.push_back(c);
  return out;
}

// The explosion animations in a group, bottom first.
inline std::vector<eng::SpritePtr> blasts(const eng::Group& g) {
  std::vector<eng::SpritePtr> out;
  for (auto& c : g.children())
    if (auto s = std::dynamic_pointer_cast<eng::SpriteAnimation>(c)) out.push_back(s);
  return out;
}

// A scene's own state, as its factory handed it over.
template <typename State>
State& stateOf(const range::RangeScene& scene) {
  State* st = scene.state<State>();
  if (!st) throw std::logic_error("the scene holds no state of that type");
  return *st;
}

// Owns an engine with the scene manager's view on the stage.
class RangeWorld {
 public:
  explicit RangeWorld(eng::EngineOptions opts = options()) : engine(std::move(opts)) {
    engine.stage().insert(engine.scenes().view());
    range::RangeContext ctx;
    ctx.engine = &engine;
    ctx.offerRating = [this] { ++offers; };
    play::addPlayScenes(engine.scenes(), ctx);
    for (const auto& entry : menus::loadingScenes())
      engine.scenes().add(entry.name, [this, target = entry.target] {
        return std::make_unique<menus::LoadingScene>(engine, target, [] {});
      });
  }

  // Shows a scene at once, as the app's first scene is shown.
  range::RangeScene& enter(const std::string& scene) {
    engine.scenes().go(scene, eng::Transition::None);
    return current();
  }
  range::RangeScene& current() { return dynamic_cast<range::RangeScene&>(*engine.scenes().current()); }

  // One whole touch at a point, each phase in its own frame.
  void tap(double x, double y, int id = 1) {
    engine.queueTouch(id, eng::TouchPhase::Began, x, y);
    engine.runFrame();
    engine.queueTouch(id, eng::TouchPhase::Ended, x, y);
    engine.runFrame();
  }
  // Just the start of a touch; the frame runs.
  void press(double x, double y, int id = 1) {
    engine.queueTouch(id, eng::TouchPhase::Began, x, y);
    engine.runFrame();
  }

  // How often a sound was played, and whether it is loaded now.
  int plays(const std::string& sound) {
    auto& counts = engine.audio().playCounts();
    auto it = counts.find(sound);
    return it == counts.end() ? 0 : it->second;
  }
  // No sound so far was asked to repeat: each play plays it once.
  bool playedOnce() { return engine.audio().loopingPlayCounts().empty(); }
  bool loaded(const std::string& sound) {
    for (auto& n : engine.audio().loadedNames())
      if (n == sound) return true;
    return false;
  }

  // Runs frames until pred holds, at most maxMs of engine time.
  template <typename Pred>
  bool runUntil(Pred pred, double maxMs = 3000) {
    for (double t = 0; t <= maxMs; t += eng::Engine::kFrameMs) {
      if (pred()) return true;
      engine.runFrame();
    }
    return pred();
  }

  // The closed menu's MENU tab and a point of the strip beside it.
  double menuTabY(range::RangeScene& s) const { return s.menu().group()->y + 28; }
  static constexpr double kMenuTabX = 244;

  // Taps the MENU tab and lets the panel slide up.
  void openMenu(range::RangeScene& scene) {
    tap(kMenuTabX, menuTabY(scene));
    engine.advance(250);
    ASSERT_EQ(scene.menuState(), "up");
  }
  // Presses and releases a button of the open menu.
  void pressMenuButton(range::RangeScene& scene, const std::string& id) {
    auto btn = scene.menu().button(id);
    ASSERT_TRUE(btn) << id;
    eng::Bounds b = btn->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 7);
  }

  eng::Engine engine;
  int offers = 0;
};

}  // namespace range_test
