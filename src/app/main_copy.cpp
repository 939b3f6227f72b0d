// `main copy`: bricks thrown by a timer.
#include "app/main_copy.h"

#include "app/prototype_range.h"

namespace app {

namespace {

class MainCopy : public eng::Scene {
 public:
  explicit MainCopy(eng::Engine& engine) : engine_(engine) {}

  eng::GroupPtr create() override {
    auto& physics = engine_.physics();
    physics.start();
    physics.setScale(40);  // gravity: the physics engine's default
    engine_.device().statusBarHidden = true;
    group_ = eng::newGroup(nullptr);
    prototype::buildRange(engine_, *group_, 280, 220);
    delay_ = engine_.timers().after(800, [this] {
      throws_ = engine_.timers().every(
          360, 3, [this](int n) { prototype::throwBrick(engine_, *group_, -20, 140 - 20 * n, 3, 100); });
    });
    return group_;
  }
  // A prototype: it runs until the app ends and has no tear-down.
  void clean() override {}

 private:
  eng::Engine& engine_;
  eng::GroupPtr group_;
  eng::TimerHandle delay_, throws_;
};

}  // namespace

std::unique_ptr<eng::Scene> makeMainCopy(eng::Engine& engine) { return std::make_unique<MainCopy>(engine); }

}  // namespace app
