// Setup 16: no gravity; six balloons float in the closed box around two static
// bombs whose blasts push whatever starts touching them.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "scenes/range/range_scene.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/box_walls.h"
#include "scenes/setups/explosion.h"

namespace setups {

struct BombPlan {
  double left, top;
  const char* tag;        // name and type
  const char* explosion;  // factory id
  const char* circle;     // blast circle's myName
};

class Setup16Scene : public range::RangeScene {
 public:
  static constexpr double kCircleDisplayRadius = 280;
  static constexpr double kCircleBodyRadius = 120;
  static const eng::Vec2 kBalloonCentres[6];
  static const BombPlan kBombs[2];

  explicit Setup16Scene(range::RangeContext ctx);

  const BoxWalls& box() const { return *box_; }
  const std::vector<eng::DisplayPtr>& balloons() const { return balloons_; }
  const std::vector<eng::DisplayPtr>& bombs() const { return bombs_; }
  // Each bomb's blast state and circle slot, set at the hook-up.
  const std::vector<BlastBombPtr>& blasts() const { return blasts_; }
  const eng::SoundPtr& explosionSound() const { return explosionSound_; }

 private:
  Setup16Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box);
  static range::RangeSlots slots(Setup16Scene* self, const std::shared_ptr<BoxWalls>& box);
  void buildTargets();
  void armBombs();

  std::shared_ptr<BoxWalls> box_;
  eng::SoundPtr explosionSound_;
  std::vector<eng::DisplayPtr> balloons_, bombs_;
  std::vector<ExplosionPtr> explosions_;
  std::vector<BlastBombPtr> blasts_;
};

std::unique_ptr<eng::Scene> makeSetup16(range::RangeContext ctx);

}  // namespace setups
