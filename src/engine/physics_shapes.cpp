// Fixture building: rectangles, circles and convex polygons.
#include "physics_shapes.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "log.h"

namespace eng {

namespace {

// Box2D welds points closer than half a linear slop and asserts on hulls whose
// area is below its epsilon; stay well clear of both.
constexpr double kWeldMetres = 0.5 * b2_linearSlop;
constexpr double kMinAreaM2 = 1e-6;
// A rectangle of an image whose size is not known yet still needs an area.
constexpr double kMinSideUnits = 1.0;

double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

b2FixtureDef fixtureDef(const FixtureSpec& f) {
  b2FixtureDef def;
  def.density = static_cast<float>(f.density);
  def.friction = static_cast<float>(f.friction);
  def.restitution = static_cast<float>(f.bounce);
  def.isSensor = f.isSensor;
  def.filter.categoryBits = f.filter.categoryBits;
  def.filter.maskBits = f.filter.maskBits;
  def.filter.groupIndex = f.filter.groupIndex;
  return def;
}

// The object's drawn size, for a fixture without a shape or radius.
Vec2 rectangleSize(const DisplayObject& obj) {
  double w = 0, h = 0;
  if (auto* s = dynamic_cast<const SizedObject*>(&obj)) {
    w = s->width;
    h = s->height;
  } else if (auto* c = dynamic_cast<const CircleShape*>(&obj)) {
    w = h = 2 * c->radius;
  } else {
    Bounds b = obj.localBounds();
    w = b.width();
    h = b.height();
  }
  w *= std::abs(obj.xScale);
  h *= std::abs(obj.yScale);
  return {w, h};
}

}  // namespace

BoxCore boxCore(double halfW, double halfH) {
  // Box2D lets resting shapes sink into each other by b2_linearSlop; leaving half
  // of it on each side makes drawn edges that touch a contact already at rest.
  const double skin = b2_polygonRadius - 0.5 * b2_linearSlop;
  if (halfW <= 2 * skin || halfH <= 2 * skin) return {halfW, halfH, 1.0};
  double w = halfW - skin, h = halfH - skin;
  return {w, h, (halfW * halfH) / (w * h)};
}

HullResult convexHull(const std::vector<double>& flat, double factor) {
  HullResult out;
  if (flat.size() % 2 != 0) {
    out.error = "odd number of coordinates";
    return out;
  }
  std::vector<Vec2> pts;
  for (size_t i = 0; i + 1 < flat.size(); i += 2) {
    Vec2 p{flat[i] * factor, flat[i + 1] * factor};
    bool near = std::any_of(pts.begin(), pts.end(),
                            [&](Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y) < kWeldMetres; });
    if (!near) pts.push_back(p);
  }
  if (pts.size() < 3) {
    out.error = "fewer than 3 distinct points";
    return out;
  }
  // Monotone chain; collinear points drop out.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lo = k + 1; i-- > 0;) {
    while (k >= lo && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  double area2 = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (hull.size() < 3 || std::abs(area2) / 2 < kMinAreaM2) {
    out.error = "no area";
    return out;
  }
  if (hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
    out.error = "more than 8 points";
    return out;
  }
  out.points = std::move(hull);
  return out;
}

int addFixtures(b2Body* body, const DisplayObject& obj, const BodySpec& spec, double unitsPerMetre) {
  static const std::vector<FixtureSpec> kRectangleOnly{FixtureSpec{}};
  const auto& fixtures = spec.fixtures.empty() ? kRectangleOnly : spec.fixtures;
  const double toMetres = spec.scale / unitsPerMetre;
  int made = 0;
  for (size_t i = 0; i < fixtures.size(); ++i) {
    const FixtureSpec& f = fixtures[i];
    b2FixtureDef def = fixtureDef(f);
    b2PolygonShape poly;
    b2CircleShape circle;
    if (!f.shape.empty()) {
      HullResult hull = convexHull(f.shape, toMetres);
      if (!hull.error.empty()) {
        console().line("physics: fixture " + std::to_string(i + 1) + " skipped: " + hull.error);
        continue;
      }
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t j = 0; j < hull.points.size(); ++j)
        v[j].Set(static_cast<float>(hull.points[j].x), static_cast<float>(hull.points[j].y));
      poly.Set(v, static_cast<int32>(hull.points.size()));
      def.shape = &poly;
    } else if (f.radius > 0) {
      circle.m_radius = static_cast<float>(f.radius * toMetres);
      def.shape = &circle;
    } else {
      Vec2 size = rectangleSize(obj);
      double w = std::max(size.x, kMinSideUnits), h = std::max(size.y, kMinSideUnits);
      BoxCore core = boxCore(w / 2 / unitsPerMetre, h / 2 / unitsPerMetre);
      poly.SetAsBox(static_cast<float>(core.halfW), static_cast<float>(core.halfH));
      def.density = static_cast<float>(f.density * core.densityFactor);
      def.shape = &poly;
    }
    body->CreateFixture(&def);
    ++made;
  }
  return made;
}

}  // namespace eng
