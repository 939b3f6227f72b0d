// Gun group construction and recoil.
#include "scenes/range/gun.h"

#include "engine/content_area.h"

namespace range {

Gun::Gun(eng::Engine& engine, eng::Group& sceneGroup) {
  group_ = eng::newGroup(nullptr);
  gun_ = eng::newImageRect(group_.get(), "gun.png", 87, 59);
  gun_->x = 131;
  gun_->y = 31;
  // Top-left at the origin first; only its centre x moves, so its top stays at 0.
  slide_ = eng::newImage(engine, group_.get(), "glock_upper.png");
  slide_->x = kSlideRestX;
  // Placed once by the box around both images, while the group is still upright.
  eng::Bounds box = group_->localBounds();
  group_->x = 20 - box.width();
  group_->y = eng::ContentArea::kHeight / 2 - box.height() / 2;
  sceneGroup.insert(group_);
}

void Gun::recoil() {
  slide_->x = kSlideRestX - kRecoilSlide;
  group_->rotation = kRecoilRotation;
}

void Gun::ease() {
  group_->rotation = group_->rotation / 4;
  slide_->x = slide_->x + (kSlideRestX - slide_->x) / 4;
}

}  // namespace range
