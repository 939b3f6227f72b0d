// A stand-in play scene that carries the tab menu the way range scenes will, so the
// flow can be followed past the loading scenes.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "scenes/fonts.h"
#include "scenes/menus/loading_scene.h"
#include "scenes/menus/tab_menu.h"

namespace testing_app {

// Builds a bare play scene with two side bars, a click sound and a tab menu, and registers one
// under the target name of each loading scene. The bars and the sound come first because the
// menu's build() is handed them. clean() uses the sound and the menu without a check, so create()
// must have run before it.
class StubPlayScene : public eng::Scene, public menus::TabMenuHost {
 public:
  explicit StubPlayScene(eng::Engine& e) : engine_(e) {}
  eng::GroupPtr create() override {
    group_ = eng::newGroup(nullptr);
    menu_ = std::make_unique<menus::TabMenu>(engine_);
    auto right = eng::newRect(group_.get(), 1024, -300, 100, 1200);
    auto left = eng::newRect(group_.get(), -100, -300, 100, 1200);
    click_ = engine_.audio().load("buttonpress.wav");
    menu_->build(
        {group_.get(), left, right, click_, scenes::fontFor(engine_.device().platformName), false, nullptr});
    menu_->raise();
    menu_->addMoreGames();
    return group_;
  }
  void clean() override {
    engine_.audio().release(click_);
    menu_->tearDown();
  }
  const menus::TabMenu* tabMenu() const override {
    // Gives null before create() and again once the menu is torn down, so callers have to test the
    // result.
    return menu_ && !menu_->tornDown() ? menu_.get() : nullptr;
  }

 private:
  eng::Engine& engine_;
  eng::GroupPtr group_;
  std::unique_ptr<menus::TabMenu> menu_;
  eng::SoundPtr click_;
};

inline void addStubPlayScenes(eng::Engine& e) {
  for (auto& entry : menus::loadingScenes())
    e.scenes().add(entry.target, [&e] { return std::make_unique<StubPlayScene>(e); });
}

}  // namespace testing_app
