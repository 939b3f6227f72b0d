// The range test world, with short-cuts to find
// blasts, bombs and circles in a scene group and to put a bullet against a target.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "scenes/range/range_bodies.h"
#include "scenes/range/range_fixture.h"
#include "scenes/setups/blast_circle.h"
#include "scenes/setups/explosion.h"

namespace bomb_test {

class BombWorld : public range_test::RangeWorld {
 public:
  range::RangeContext context() {
    range::RangeContext ctx;
    ctx.engine = &engine;
    return ctx;
  }

  // Registers and shows a one-off range scene made from slots.
  range::RangeScene& enterWith(range::RangeSlots slots, const std::string& name = "bomb-test") {
    auto shared = std::make_shared<range::RangeSlots>(std::move(slots));
    engine.scenes().add(name,
                        [this, shared] { return std::make_unique<range::RangeScene>(context(), *shared); });
    return enter(name);
  }
};

inline std::vector<std::shared_ptr<eng::CircleShape>> circles(const eng::Group& g) {
  std::vector<std::shared_ptr<eng::CircleShape>> out;
  for (auto& c : g.children())
    if (auto s = std::dynamic_pointer_cast<eng::CircleShape>(c)) out.push_back(s);
  return out;
}

// The bomb tagged name, or null once it has gone.
inline eng::DisplayPtr bombNamed(const eng::Group& g, const std::string& name) {
  for (auto& b : range_test::imagesOf(g, setups::kBombImage))
    if (b->name == name) return b;
  return nullptr;
}

// A resting bullet whose centre is at (cx, cy): it begins touching whatever it
// overlaps in the next step.
inline eng::DisplayPtr bulletAt(range::RangeScene& s, double cx, double cy) {
  return range::makeBullet(s.engine(), s.group(), cx - 4, cy - 2);
}

// The touch height whose bullet crosses x at about height y: bullets leave the gun
// near x 125 at about 1000 units/s and drop under 196 units/s^2 as they go.
inline double touchFor(double x, double y) {
  double t = (x - 125) / 1000;
  return y - 6 - 0.5 * 196 * t * t;
}

}  // namespace bomb_test
