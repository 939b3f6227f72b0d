// Explosion factory: draws the nine-frame blast ("explode1.png" .. "explode9.png")
// where a bomb goes off. Every bomb scene (Setups 10, 11, 12, 16, Bomb Toss) makes
// one factory per explosion id, in its target slot:
//
//   auto boom = std::make_shared<setups::ExplosionFactory>(scene, "explosion1");
//   ...in the bomb's collision handler:
//   boom->newExplosion(bomb->x, bomb->y, bomb->width + 100);
//
// Each call makes a fresh animation on top of the scene group, centred on (x, y),
// scaled to size x size, playing its frames once; 300 ms later it is hidden and
// stays hidden in the group until the group goes. The hide timer is handed to the
// scene (RangeScene::addTimer), so the scene's tear-down cancels it. The factory
// only draws: the bomb, the sound, the bullet and any blast are the caller's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/timers.h"

namespace range {
class RangeScene;
}

namespace setups {

inline constexpr const char* kExplosionSound = "explosion.wav";
// What a bomb's blast reaches past its left and right edges together.
inline constexpr double kExplosionExtra = 100;

class ExplosionFactory {
 public:
  static constexpr double kFrameSize = 100;
  static constexpr int kFrames = 9;
  static constexpr double kHideMs = 300;

  // Takes each hide timer; whoever owns it must cancel it at tear-down.
  using TimerKeeper = std::function<void(eng::TimerHandle)>;

  ExplosionFactory(eng::Engine& engine, const eng::GroupPtr& sceneGroup, std::string id,
                   TimerKeeper keepTimer);
  // Draws into the scene's group; the scene keeps (and cancels) the hides.
  ExplosionFactory(range::RangeScene& scene, std::string id);

  const std::string& id() const { return id_; }

  // One blast centred at (x, y) in the scene group's coordinates, covering a square
  // of side size. Callers need not keep the result; it is there for inspection.
  eng::SpritePtr newExplosion(double x, double y, double size);

  // "explode1.png" .. "explode9.png".
  static const std::vector<std::string>& frameFiles();

 private:
  eng::Engine& engine_;
  std::weak_ptr<eng::Group> group_;
  std::string id_;
  TimerKeeper keepTimer_;
};

using ExplosionPtr = std::shared_ptr<ExplosionFactory>;

// The size every caller passes for a bomb: its image's own width (not turned or
// scaled) plus 100.
inline double explosionSizeFor(const eng::SizedObject& bomb) { return bomb.width + kExplosionExtra; }

}  // namespace setups
