// Setup 14: one balloon in the closed box; walls remove bullets only, so the
// balloon can just be pushed about.
#pragma once

#include <memory>

#include "engine/display.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/box_walls.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

inline constexpr const char* kBalloonImage = "balloon.png";
inline constexpr double kBalloonW = 92, kBalloonH = 142;

// A "balloon.png" drawn 92 x 142 centred at (cx, cy), tagged, with its dynamic
// shape-table body, inserted into the scene group.
eng::DisplayPtr makeBalloon(range::RangeScene& scene, const shapedefs::ShapeTable& table, double cx, double cy);

class Setup14Scene : public range::RangeScene {
 public:
  static constexpr double kBalloonX = 580, kBalloonY = 180;

  explicit Setup14Scene(range::RangeContext ctx);

  const BoxWalls& box() const { return *box_; }
  const eng::DisplayPtr& balloon() const { return balloon_; }

 private:
  Setup14Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box);
  static range::RangeSlots slots(Setup14Scene* self, const std::shared_ptr<BoxWalls>& box);

  std::shared_ptr<BoxWalls> box_;
  eng::DisplayPtr balloon_;
};

std::unique_ptr<eng::Scene> makeSetup14(range::RangeContext ctx);

}  // namespace setups
