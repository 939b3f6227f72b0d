// The pivot joints of a physics world read back from the physics engine: which two
// bodies each one joins, where each body's anchor lies now in content units, and
// whether the joint limits the rotation or lets the joined bodies collide.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry.h"
#include "engine/physics.h"

namespace test_support {

struct Pivot {
  const b2Body* first = nullptr;
  const b2Body* second = nullptr;
  eng::Vec2 firstAnchor, secondAnchor;  // where each body's anchor point is now
  bool revolute = false;                // a pivot: the bodies turn about one shared point
  bool limited = false;
  bool collideConnected = false;
};

// In the order the joints were made.
inline std::vector<Pivot> pivotsOf(const eng::Physics& physics) {
  std::vector<Pivot> out;
  if (!physics.world()) return out;
  const double upm = physics.scale();
  auto content = [upm](b2Vec2 p) { return eng::Vec2{p.x * upm, p.y * upm}; };
  for (b2Joint* j = physics.world()->GetJointList(); j; j = j->GetNext()) {
    Pivot p;
    p.first = j->GetBodyA();
    p.second = j->GetBodyB();
    p.firstAnchor = content(j->GetAnchorA());
    p.secondAnchor = content(j->GetAnchorB());
    p.collideConnected = j->GetCollideConnected();
    p.revolute = j->GetType() == e_revoluteJoint;
    if (p.revolute) p.limited = static_cast<b2RevoluteJoint*>(j)->IsLimitEnabled();
    out.push_back(p);
  }
  // The world keeps the newest first.
  std::reverse(out.begin(), out.end());
  return out;
}

inline double distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace test_support
