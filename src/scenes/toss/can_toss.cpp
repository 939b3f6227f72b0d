// Can Toss: the range scene with a plain toss launcher in its target block.
#include "scenes/toss/can_toss.h"

namespace toss {

LauncherParams canTossParams() {
  LauncherParams p;
  p.object = canObject();  // no tags, no listener: only the walls remove these cans
  return p;
}

std::unique_ptr<eng::Scene> makeCanToss(range::RangeContext ctx) {
  auto launcher = std::make_shared<TossLauncher>(canTossParams());
  return std::make_unique<range::RangeScene>(std::move(ctx), tossSlots(launcher), launcher);
}

}  // namespace toss
