// Small 2D math used by the display tree, hit testing and the renderer.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
  double x = 0;
  double y = 0;
};

// Axis-aligned bounds in some coordinate space.
struct Bounds {
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  bool empty() const { return xMin > xMax || yMin > yMax; }
  void add(Vec2 p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (b.empty()) return;
    add(Vec2{b.xMin, b.yMin});
    add(Vec2{b.xMax, b.yMax});
  }
  bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
};

// 2x3 affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // this * o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  Affine inverse() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on a y-down screen.
  static Affine rotate(double degrees) {
    double r = degrees * kPi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Bounds mapBounds(const Bounds& local) const {
    Bounds out;
    if (local.empty()) return out;
    out.add(apply({local.xMin, local.yMin}));
    out.add(apply({local.xMax, local.yMin}));
    out.add(apply({local.xMin, local.yMax}));
    out.add(apply({local.xMax, local.yMax}));
    return out;
  }
};

struct Color {
  unsigned char r = 255, g = 255, b = 255, a = 255;
};

}  // namespace eng
