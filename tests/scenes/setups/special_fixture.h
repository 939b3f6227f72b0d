// The range test world, with short-cuts to look into Setups 9 and 13 to 16 and to
// drive them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "scenes/range/range_bodies.h"
#include "scenes/range/range_fixture.h"

namespace special_test {

class SpecialWorld : public range_test::RangeWorld {
 public:
  explicit SpecialWorld(eng::EngineOptions opts = range_test::options()) : RangeWorld(std::move(opts)) {}

  // Shows a scene at once and returns its state.
  template <typename State>
  State& enterFor(const std::string& scene) {
    return range_test::stateOf<State>(enter(scene));
  }

  eng::BodyRef body(const eng::DisplayPtr& obj) { return engine.physics().bodyOf(obj.get()); }
};

// A test that starts in one scene, with the scene and its state at hand.
template <typename State>
class SceneTest : public ::testing::Test {
 protected:
  void enter(const std::string& name) {
    st = &w.enterFor<State>(name);
    scene = &w.current();
  }

  SpecialWorld w;
  range::RangeScene* scene = nullptr;
  State* st = nullptr;
};

// The touch height whose bullet flies with its centre at y (the bullet's top
// edge is 4 below the touch and it is 4 tall).
inline double touchFor(double y) { return y - 6; }

// Bullets still in a scene group.
inline std::vector<eng::DisplayPtr> bulletsIn(const eng::Group& g) {
  std::vector<eng::DisplayPtr> out;
  for (auto& c : g.children())
    if (range::isBullet(*c)) out.push_back(c);
  return out;
}

// A bullet at rest with its centre at (cx, cy), made as the fire handler makes one.
inline eng::DisplayPtr bulletAt(range::RangeScene& s, double cx, double cy) {
  return range::makeBullet(s.engine(), s.group(), cx - 4, cy - 2);
}

}  // namespace special_test
