// The gun group at the left edge: the gun and its slide, the recoil pose and the
// per-frame easing back to rest.
#pragma once

#include <memory>

#include "engine/display.h"
#include "engine/engine.h"

namespace range {

class Gun {
 public:
  static constexpr double kSlideRestX = 138;
  static constexpr double kRecoilSlide = 40;      // slide pulled back by this much
  static constexpr double kRecoilRotation = -30;  // muzzle lifted, degrees
  static constexpr double kBulletDx = 180;        // bullet's left edge from the group's origin
  static constexpr double kBulletDy = 4;          // bullet's top edge below the touch

  // Builds the group into the scene group and places it at rest.
  Gun(eng::Engine& engine, eng::Group& sceneGroup);

  // The shot's part of the gun: jump to the touch's height, then the recoil pose
  // (set absolutely, so quick shots never add up).
  void moveTo(double y) { group_->y = y; }
  void recoil();
  // One frame of easing: the tilt keeps a quarter of itself, the slide closes a
  // quarter of its gap to rest.
  void ease();

  const eng::GroupPtr& group() const { return group_; }
  const std::shared_ptr<eng::Image>& slide() const { return slide_; }
  double rotation() const { return group_->rotation; }

 private:
  eng::GroupPtr group_;
  std::shared_ptr<eng::Image> gun_, slide_;
};

}  // namespace range
