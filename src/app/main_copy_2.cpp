// `main copy 2`: a brick for every touch.
#include "app/main_copy_2.h"

#include "app/prototype_range.h"

namespace app {

namespace {

class MainCopy2 : public eng::Scene {
 public:
  explicit MainCopy2(eng::Engine& engine) : engine_(engine) {}

  eng::GroupPtr create() override {
    auto& physics = engine_.physics();
    physics.start();
    physics.setGravity(0, 4.9);
    physics.setScale(40);
    engine_.device().statusBarHidden = true;
    group_ = eng::newGroup(nullptr);
    prototype::buildRange(engine_, *group_, 580, 420);
    touches_ = engine_.touches().addScreenListener([this](const eng::TouchEvent& ev) {
      if (ev.phase == eng::TouchPhase::Began) prototype::throwBrick(engine_, *group_, -512, ev.y, 40, 0);
      return true;
    });
    return group_;
  }
  // A prototype: it runs until the app ends and has no tear-down.
  void clean() override {}

 private:
  eng::Engine& engine_;
  eng::GroupPtr group_;
  eng::ListenerHandle touches_;
};

}  // namespace

std::unique_ptr<eng::Scene> makeMainCopy2(eng::Engine& engine) { return std::make_unique<MainCopy2>(engine); }

}  // namespace app
