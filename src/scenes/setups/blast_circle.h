// Blast bombs: a bomb that, when a bullet reaches it, shows its explosion, plays
// the explosion sound, and 10 ms later gives way to an invisible static sensor
// circle that pushes every body starting to touch it (blastForce); the circle goes
// 100 ms after the hit. Used by Setups 11, 12 and 16:
//
//   auto boom = std::make_shared<setups::ExplosionFactory>(scene, "explosion1");
//   auto bomb = setups::makeBomb(scene, 705, 340, eng::BodyType::Static, "bomb");
//   ...in the collision hook-up slot, after the stand handler:
//   auto blast = setups::BlastBomb::arm(scene, bomb, boom, explosionSound,
//                                       {.displayRadius = 280, .bodyRadius = 120,
//                                        .circleName = "circle2"});
//
// Keep the returned pointer for the scene's life (the handlers hold it weakly).
// Both timers go to RangeScene::addTimer, so tear-down cancels them: no circle is
// made or removed, and no bomb touched, after the scene's clean.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/geometry.h"
#include "engine/physics.h"
#include "scenes/setups/explosion.h"

namespace range {
class RangeScene;
}

namespace setups {

inline constexpr const char* kBombImage = "bomb.png";

// The same in every scene with blast bombs.
inline constexpr double kCircleDelayMs = 10;    // hit -> circle made, bomb removed
inline constexpr double kCircleRemoveMs = 100;  // hit -> circle removed
inline constexpr double kBlastReach = 80;
inline constexpr double kBlastKick = 12;

// What differs between scenes (Setups 11 and 12: 180, 90, "circle").
struct BlastParams {
  double displayRadius = 180;
  double bodyRadius = 90;             // the sensor's reach
  std::string circleName = "circle";  // the circle's myName
};

// The blast force rule for a body whose centre lies (dx, dy) from the circle's:
// horizontal 92 - |dx| away from the centre (towards it beyond 92; dx = 0 pushes
// right), vertical dy itself.
eng::Vec2 blastForce(double dx, double dy);

// A "bomb.png" at its natural size, top-left at (left, top), with a body of its
// rectangle (density 0.2, friction 0.1, bounce 0.5), tagged name and type = tag,
// added on top of the scene group.
std::shared_ptr<eng::Image> makeBomb(range::RangeScene& scene, double left, double top, eng::BodyType type,
                                     const std::string& tag);

class BlastBomb : public std::enable_shared_from_this<BlastBomb> {
 public:
  // Hooks the blast bomb handler to bomb's body (after whatever it has already).
  static std::shared_ptr<BlastBomb> arm(range::RangeScene& scene, eng::DisplayPtr bomb,
                                        ExplosionPtr explosion, eng::SoundPtr sound, BlastParams params = {});

  BlastBomb(range::RangeScene& scene, eng::DisplayPtr bomb, ExplosionPtr explosion, eng::SoundPtr sound,
            BlastParams params);

  bool goneOff() const { return goneOff_; }
  const eng::DisplayPtr& bomb() const { return bomb_; }
  // The blast-circle slot: the circle while it exists, else null.
  const std::shared_ptr<eng::CircleShape>& circle() const { return circle_; }
  // How many circles this bomb has made (0 or 1); for checks.
  int circlesMade() const { return circlesMade_; }
  const BlastParams& params() const { return params_; }

 private:
  void onBombCollision(const eng::CollisionEvent& ev);
  // What a bullet's first contact does, once: explosion, sound, both timers.
  void goOff();
  void makeCircle();
  void removeCircle();

  range::RangeScene& scene_;
  eng::DisplayPtr bomb_;
  ExplosionPtr explosion_;
  eng::SoundPtr sound_;
  BlastParams params_;
  bool goneOff_ = false;
  int circlesMade_ = 0;
  std::shared_ptr<eng::CircleShape> circle_;
};

using BlastBombPtr = std::shared_ptr<BlastBomb>;
using BlastBombList = std::vector<BlastBombPtr>;

}  // namespace setups
