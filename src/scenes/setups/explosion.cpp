// The explosion factory: one fresh sprite per blast, raised to the top of the
// scene group and hidden by its own one-shot timer.
#include "scenes/setups/explosion.h"

#include "scenes/range/range_scene.h"

namespace setups {

ExplosionFactory::ExplosionFactory(eng::Engine& engine, const eng::GroupPtr& sceneGroup, std::string id,
                                   TimerKeeper keepTimer)
    : engine_(engine), group_(sceneGroup), id_(std::move(id)), keepTimer_(std::move(keepTimer)) {}

ExplosionFactory::ExplosionFactory(range::RangeScene& scene, std::string id)
    : ExplosionFactory(scene.engine(), scene.groupPtr(), std::move(id),
                       [&scene](eng::TimerHandle t) { scene.addTimer(std::move(t)); }) {}

const std::vector<std::string>& ExplosionFactory::frameFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> f;
    for (int i = 1; i <= kFrames; ++i) f.push_back("explode" + std::to_string(i) + ".png");
    return f;
  }();
  return files;
}

eng::SpritePtr ExplosionFactory::newExplosion(double x, double y, double size) {
  auto group = group_.lock();
  if (!group) return nullptr;
  auto blast = eng::newSpriteAnimation(engine_, nullptr, frameFiles(), kFrameSize, kFrameSize);
  blast->id = id_;
  blast->stopAt(1);
  blast->visible = true;
  // Topmost: above the menu and the bars until the scene's next raise.
  group->insert(blast);
  blast->x = x;
  blast->y = y;
  blast->xScale = blast->yScale = size / kFrameSize;
  blast->play(1, kFrames, 1, false);
  // Weak: the group alone keeps the sprite alive.
  std::weak_ptr<eng::SpriteAnimation> weak = blast;
  auto hide = engine_.timers().after(kHideMs, [weak] {
    if (auto b = weak.lock()) b->visible = false;
  });
  if (keepTimer_)
    keepTimer_(std::move(hide));
  else
    hide.detach();
  return blast;
}

}  // namespace setups
