// The stored outlines of the shape table and the scaling that every fresh table gets.
#include "scenes/setups/shapedefs.h"

namespace setups::shapedefs {

namespace {

// Solid inside the rim, so the centre pin sits wholly inside the large wheel.
FixtureRecord wheelPart(std::vector<double> shape) {
  FixtureRecord r;
  r.pe_fixture_id = "";
  r.density = 2;
  r.friction = 0.2;
  r.bounce = 0.2;
  r.filter = Filter{1, 1, 0};
  r.shape = std::move(shape);
  return r;
}

// Drawn 280 x 280: eight handles (one every 45 degrees, 22.5 off the axes), then
// the disc inside the rim in eight pieces.
FixtureList steering1() {
  return {
      wheelPart({44, 127, 37, 102, 47, 98, 60, 124, 61, 131, 56, 135, 48, 135}),
      wheelPart({-57, -137, -49, -137, -45, -131, -39, -104, -46, -100, -61, -126, -62, -133}),
      wheelPart({61, -126, 46, -100, 38, -104, 46, -135, 55, -138, 61, -135}),
      wheelPart({-61, 133, -62, 124, -47, 98, -39, 102, -47, 133, -56, 137}),
      wheelPart({124, 60, 100, 45, 104, 38, 132, 44, 137, 49, 137, 55, 133, 60}),
      wheelPart({-125, -62, -100, -47, -104, -39, -133, -46, -138, -51, -138, -57, -134, -62}),
      wheelPart({134, -48, 104, -39, 100, -48, 124, -61, 133, -62, 136, -59, 137, -51}),
      wheelPart({-135, 46, -105, 37, -101, 45, -125, 59, -134, 60, -137, 57, -138, 49}),
      wheelPart({-39, 102, 46, -100, 100, -48, 104, -39, 100, 45, 37, 102, 18, 107, -10, 109}),
      wheelPart({90, -64, 100, -48, 46, -100, 72, -84}),
      wheelPart({64, 89, 47, 98, 37, 102, 100, 45, 84, 71}),
      wheelPart({104, 38, 100, 45, 104, -39, 108.43049621582, -16.0538177490234, 110, 10}),
      wheelPart({-46, -100, 38, -104, 46, -100, -39, 102, -47, 98, -100, -47, -84, -70, -66.4573974609375,
                 -87.8026885986328}),
      wheelPart({-86, 69, -101, 45, -105, 37, -104, -39, -100, -47, -47, 98, -71, 84}),
      wheelPart({-104, -39, -105, 37, -109.058296203613, 10.4035949707031, -110, -11}),
      wheelPart({38, -104, -46, -100, -39, -104, -11, -110, 10, -110}),
  };
}

// "steering-2.png" is the same wheel drawn at 154 / 280 of the large one's size.
FixtureList steering2() {
  constexpr double kRatio = 154.0 / 280.0;
  FixtureList list = steering1();
  for (auto& r : list)
    for (auto& c : r.shape) c *= kRatio;
  return list;
}

struct Material {
  double density, friction, bounce;
};
// A light, lively balloon: pushed far by a bullet, bouncing off the box walls.
constexpr Material kBalloonMaterial{0.1, 0.3, 0.5};
constexpr Material kBarrelMaterial{1, 0.5, 0.1};

FixtureRecord part(std::string id, Material m, std::vector<double> shape) {
  FixtureRecord r;
  r.pe_fixture_id = std::move(id);
  r.density = m.density;
  r.friction = m.friction;
  r.bounce = m.bounce;
  r.filter = Filter{1, 1, 0};
  r.shape = std::move(shape);
  return r;
}

// Drawn 92 x 142: the body from the crown down to the knot; the string is left out.
FixtureList balloon() {
  return {
      part("crown", kBalloonMaterial,
           {-16, -69, 16, -69, 34, -55, 44, -35, 44, -19, -44, -19, -44, -35, -34, -55}),
      part("belly", kBalloonMaterial, {-44, -19, 44, -19, 42, 1, 36, 15, -36, 15, -42, 1}),
      part("neck", kBalloonMaterial, {-36, 15, 36, 15, 24, 31, 12, 40, -12, 40, -24, 31}),
      part("knot", kBalloonMaterial, {-9, 40, 9, 40, 7, 51, -7, 51}),
  };
}

// Drawn 100 x 116 and open at the top, so a can dropped in from above stays inside.
FixtureList barrelBack() {
  return {
      part("left-stave", kBarrelMaterial, {-46, -50, -38, -50, -38, 54, -46, 54}),
      part("right-stave", kBarrelMaterial, {38, -50, 46, -50, 46, 54, 38, 54}),
      part("bottom", kBarrelMaterial, {-38, 44, 38, 44, 38, 54, -38, 54}),
  };
}

}  // namespace

const FixtureList& ShapeTable::get(const std::string& name) const {
  static const FixtureList kNone;
  auto it = data.find(name);
  return it == data.end() ? kNone : it->second;
}

std::vector<eng::FixtureSpec> ShapeTable::fixtures(const std::string& name) const {
  std::vector<eng::FixtureSpec> out;
  for (const auto& r : get(name)) out.push_back(toFixtureSpec(r));
  return out;
}

eng::BodySpec ShapeTable::body(const std::string& name, eng::BodyType type) const {
  eng::BodySpec spec;
  spec.type = type;
  spec.fixtures = fixtures(name);
  return spec;
}

ShapeTable physicsData(double scale) {
  ShapeTable t;
  t.data[kSteering1] = steering1();
  t.data[kSteering2] = steering2();
  t.data[kBalloon] = balloon();
  t.data[kBarrelBack] = barrelBack();
  for (auto& [name, list] : t.data)
    for (auto& r : list) {
      if (!r.shape.empty()) {
        for (auto& c : r.shape) c *= scale;
      } else if (r.radius) {
        *r.radius *= scale;
      }
    }
  return t;
}

eng::FixtureSpec toFixtureSpec(const FixtureRecord& record) {
  auto f = eng::material(record.density, record.friction, record.bounce);
  f.filter.categoryBits = static_cast<uint16_t>(record.filter.categoryBits);
  f.filter.maskBits = static_cast<uint16_t>(record.filter.maskBits);
  f.filter.groupIndex = static_cast<int16_t>(record.filter.groupIndex);
  f.shape = record.shape;
  if (record.shape.empty() && record.radius) f.radius = *record.radius;
  return f;
}

}  // namespace setups::shapedefs
