// Setup 13: a coin hanging from a short bar on a chain of sensor links, so bullets
// pass through the chain and strike only the coin and the bar.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_context.h"

namespace setups {

namespace setup13 {
inline constexpr int kLinks = 14;
inline constexpr double kChainX = 728;
inline constexpr double kLinkPitch = 14;
inline constexpr double kBarX = 730, kBarY = 100, kBarW = 120, kBarH = 20;
inline constexpr double kCoinY = 292, kCoinRadius = 46;

// Build-pose centre of link k (1-based) and the anchor of chain joint k.
inline double linkY(int k) { return 105 + kLinkPitch * k; }
inline double jointY(int k) { return 96 + kLinkPitch * k; }
}  // namespace setup13

struct Setup13State {
  eng::DisplayPtr bar, coin;
  // The body the last chain joint attached to (link 13 after the build).
  eng::DisplayPtr prevLink;
  std::vector<eng::DisplayPtr> links;
};

std::unique_ptr<eng::Scene> makeSetup13(range::RangeContext ctx);

}  // namespace setups
