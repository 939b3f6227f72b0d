// What a body was made of, read back from the physics engine: the material of its
// first fixture and, for a circle, its radius in content units.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/physics.h"

namespace test_support {

struct Material {
  double density, friction, bounce;
};

// A rectangle body's density is its mass over the object's whole rectangle: the
// engine fits a smaller core inside it and raises the core's density to keep the mass.
inline Material materialOf(const eng::BodyRef& body, double unitsPerMetre) {
  const b2Fixture* f = body.raw()->GetFixtureList();
  double density = f->GetDensity();
  if (f->GetType() == b2Shape::e_polygon && body.display()) {
    b2MassData md;
    f->GetMassData(&md);
    eng::Bounds b = body.display()->localBounds();  // unturned
    density = md.mass / (b.width() / unitsPerMetre * b.height() / unitsPerMetre);
  }
  return {density, f->GetFriction(), f->GetRestitution()};
}

inline void expectMaterial(const eng::BodyRef& body, double unitsPerMetre, Material want) {
  ASSERT_TRUE(body.valid());
  Material got = materialOf(body, unitsPerMetre);
  EXPECT_NEAR(got.density, want.density, 1e-4);
  EXPECT_NEAR(got.friction, want.friction, 1e-6);
  EXPECT_NEAR(got.bounce, want.bounce, 1e-6);
}

// The radius of a circle body, or 0 for any other shape.
inline double circleRadius(const eng::BodyRef& body, double unitsPerMetre) {
  const b2Fixture* f = body.raw()->GetFixtureList();
  if (f->GetType() != b2Shape::e_circle) return 0;
  return f->GetShape()->m_radius * unitsPerMetre;
}

}  // namespace test_support
