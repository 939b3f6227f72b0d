// Setup 13: a coin hanging from a short bar on a chain of sensor links, so bullets
// pass through the chain and strike only the coin and the bar.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "scenes/range/range_scene.h"

namespace setups {

class Setup13Scene : public range::RangeScene {
 public:
  static constexpr int kLinks = 14;
  static constexpr double kChainX = 728;
  static constexpr double kLinkPitch = 14;
  static constexpr double kBarX = 730, kBarY = 100, kBarW = 120, kBarH = 20;
  static constexpr double kCoinY = 292, kCoinRadius = 46;

  explicit Setup13Scene(range::RangeContext ctx);

  // Build-pose centre of link k (1-based) and the anchor of chain joint k.
  static double linkY(int k) { return 105 + kLinkPitch * k; }
  static double jointY(int k) { return 96 + kLinkPitch * k; }

  const eng::DisplayPtr& bar() const { return bar_; }
  const std::vector<eng::DisplayPtr>& links() const { return links_; }
  const eng::DisplayPtr& coin() const { return coin_; }
  // The body the last chain joint attached to (link 13 after the build).
  const eng::DisplayPtr& prevLink() const { return prevLink_; }

 private:
  static range::RangeSlots slots(Setup13Scene* self);
  void buildPendulum();
  eng::DisplayPtr makeLink(int k);
  void hangCoin();

  eng::DisplayPtr bar_, coin_, prevLink_;
  std::vector<eng::DisplayPtr> links_;
};

std::unique_ptr<eng::Scene> makeSetup13(range::RangeContext ctx);

}  // namespace setups
