// The range scene: the shooting scene every play scene is built on. A play scene
// is this frame plus what it puts into the slots below; the frame's own build and
// tear-down orders never change.
//
// Build (create), with the slots where they run:
//    1 garbage-collection timer          2 [earlyTimer]
//    3 scene group   4 menu group   5 menuState "down"   6 title offset
//    7 physics: start, [gravity], scale 40
//    8 font   9 background   10 right bar, left bar   [extraLabels]
//   11 title label (the context's title)   [extraObjects]
//   12 click sound, launch sound   [extraSounds]
//   13 [targets]   14 tab menu   15 particle kit   16 shot sound   17 gun group
//   18 shot effects   19 frame handler, fire handler
//   20 walls ([wallRule], [floorDepth])   21 raise   22 [collisionHookUp]
//   23 More Games
// Fire handler: bullet, push, gun to the touch, effects aimed, shot sound, bursts,
// recoil, [onShot], raise.
// Tear-down (clean):
//   1 physics stopped   2 frame handler, fire handler   [tearDownAfterHandlers]
//   3 all sound stopped   4 sounds released (click, launch, shot, extra)
//   5 garbage-collection timer, then the scene's own timers   6 tab menu   7 particles
//
// A play scene is a factory function, and one with state of its own is written one
// way:
//
//   struct Setup9State { std::array<eng::DisplayPtr, 2> wheels, pins; };  // in the header
//
//   std::unique_ptr<eng::Scene> makeSetup9(range::RangeContext ctx) {
//     auto st = std::make_shared<Setup9State>();
//     range::RangeSlots s;
//     s.targets = [st](range::RangeScene& scene) { buildWheels(scene, *st); };
//     ...
//     return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
//   }
//
// The slots capture the state's shared_ptr and the scene keeps it as well, so the
// state lives exactly as long as the scene; no step runs before the scene exists,
// and each reaches it through the RangeScene& it is handed. What a step hands on
// to the engine goes at the tear-down: physics drops every collision listener at
// step 1 and a cancelled timer drops its step, so those may hold the scene and the
// state. Scenes without state of their own (Setups 1 to 8) just fill the slots.
// No play scene subclasses RangeScene; tests read the state through state<T>().
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/scene_manager.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "scenes/menus/tab_menu.h"
#include "scenes/range/gun.h"
#include "scenes/range/range_bodies.h"
#include "scenes/range/range_context.h"

namespace range {

class RangeScene;

using SceneStep = std::function<void(RangeScene&)>;

// The places where a play scene puts its own content. Empty steps do nothing;
// defaults are Setup 1's. The title and the tab menu's copy come with the context.
struct RangeSlots {
  // Usually starts a timer and hands it to addTimer(), so tear-down cancels it.
  SceneStep earlyTimer;
  eng::Vec2 gravity{0, 4.9};  // metres per second squared, y down
  SceneStep extraLabels;      // between the margin bars and the title
  SceneStep extraObjects;     // between the title and the sounds
  SceneStep extraSounds;      // right after the launch sound; use loadSound()
  // Stands and targets (or a toss launcher); stands made with addStand().
  SceneStep targets;
  // What the scene's copy of the tab menu adds right after its vertical divider.
  std::function<void(eng::Group& menuGroup)> menuAfterVerticalDivider;
  // Runs in the fire handler right after the recoil pose, before the raise.
  std::function<void(RangeScene&, const eng::DisplayPtr& bullet)> onShot;
  eng::CollisionFn wallRule = wallRemovesAnything;
  double floorDepth = 100;  // floor centre below the physical bottom edge
  // Empty: the stand handler goes on every stand from addStand(), in order.
  SceneStep collisionHookUp;
  SceneStep tearDownAfterHandlers;  // right after tear-down step 2 (a launch timer)
};

class RangeScene : public eng::Scene, public menus::TabMenuHost {
 public:
  static constexpr double kPhysicsScale = 40;
  static constexpr double kBulletForce = 1200;

  RangeScene(RangeContext ctx, RangeSlots slots, std::any state = {});
  ~RangeScene() override;

  eng::GroupPtr create() override;
  void clean() override;

  // menus::TabMenuHost
  const menus::TabMenu* tabMenu() const override { return menuTornDown_ ? nullptr : menu_.get(); }

  // --- what the slots work with ---
  eng::Engine& engine() const { return *ctx_.engine; }
  const RangeContext& context() const { return ctx_; }
  eng::Group& group() const { return *group_; }
  const eng::GroupPtr& groupPtr() const { return group_; }
  menus::TabMenu& menu() const { return *menu_; }
  const std::string& font() const { return font_; }
  double titleOffset() const { return titleOffset_; }
  const eng::DisplayPtr& leftBar() const { return leftBar_; }
  const eng::DisplayPtr& rightBar() const { return rightBar_; }
  const std::shared_ptr<eng::Label>& titleLabel() const { return title_; }
  const eng::SoundPtr& clickSound() const { return clickSound_; }
  const eng::SoundPtr& launchSound() const { return launchSound_; }
  const eng::SoundPtr& shotSound() const { return shotSound_; }
  Gun& gun() const { return *gun_; }
  const BoundaryWalls& walls() const { return walls_; }
  const std::vector<eng::DisplayPtr>& stands() const { return stands_; }
  // The state the factory handed over as a std::shared_ptr<State>, or null.
  template <typename State>
  State* state() const {
    auto* held = std::any_cast<std::shared_ptr<State>>(&state_);
    return held ? held->get() : nullptr;
  }

  // Loads a sound that tear-down releases after the frame's three.
  eng::SoundPtr loadSound(const std::string& file);
  // A timer of the scene's own (rate offer, launch, blast); tear-down step 5 cancels
  // those still pending, in the order added, right after the garbage-collection timer.
  // Handles of timers that have made all their firings are dropped as new ones come,
  // so an endless scene holds only about what is pending.
  void addTimer(eng::TimerHandle timer);
  size_t pendingTimers() const;
  size_t heldTimers() const { return timers_.size(); }
  // Makes a placed stand image a stand (body, scene group, tags) and remembers it
  // for the default collision hook-up.
  eng::BodyRef addStand(const eng::DisplayPtr& standImage);
  // The stand collision handler on obj (a stand, or any target that swallows bullets).
  void attachStandHandler(const eng::DisplayObject* obj);
  // The tab menu, then the left bar, then the right bar, to the top.
  void raise();
  // One shot at a touch's height, as the fire handler makes it with the menu down.
  void fire(double touchY);

  std::string menuState() const;
  size_t canCount() const;
  size_t bulletCount() const;
  nlohmann::json dump() const;

 private:
  bool onTouch(const eng::TouchEvent& ev);
  void onFrame();
  void buildFrameObjects();
  void loadFrameSounds();
  void buildMenu();

  RangeContext ctx_;
  std::any state_;  // before the slots, so it outlives them
  RangeSlots slots_;
  std::shared_ptr<RangeScene*> self_;  // the dump section's view of this scene

  eng::TimerHandle garbageTimer_;
  std::vector<eng::TimerHandle> timers_;
  eng::GroupPtr group_;
  std::unique_ptr<menus::TabMenu> menu_;
  bool menuTornDown_ = false;
  double titleOffset_ = 0;
  std::string font_;
  eng::DisplayPtr background_, leftBar_, rightBar_;
  std::shared_ptr<eng::Label> title_;
  eng::SoundPtr clickSound_, launchSound_, shotSound_;
  std::vector<eng::SoundPtr> extraSounds_;
  std::unique_ptr<Gun> gun_;
  std::vector<eng::DisplayPtr> stands_;
  BoundaryWalls walls_;
  eng::ListenerHandle frameListener_, fireListener_;
  bool built_ = false, cleaned_ = false;
};

}  // namespace range
