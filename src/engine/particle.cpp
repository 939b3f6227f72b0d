// Birth and motion of a single particle.
#include "particle.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace eng {

namespace {

// Computes a particle's state from its type's settings. bornParticle draws the start values,
// advanceParticle applies one time step and reports whether the particle lives on, and syncImage
// copies the result to the picture, which must be attached by then. Within a step, movement comes
// before turning because auto-orientation reads the new velocity. Ages and delays are in
// milliseconds, while speeds are per second.
constexpr double kGravity = 980;     // units/s^2 per unit of weight
constexpr double kMinScale = 0.001;  // below this a shrinking particle is gone
// Absorbs rounding in the summed age, so a particle does not live one step too long.
constexpr double kEps = 1e-9;

double radians(double deg) { return deg * kPi / 180.0; }

// Drawn angle whose top edge points along (vx, vy).
double heading(double vx, double vy) { return std::atan2(vx, -vy) * 180.0 / kPi; }

// How much of the step [before, before + dt] lies after `from`.
double timeAfter(double from, double before, double dt) { return std::clamp(before + dt - from, 0.0, dt); }

// How much of the step [before, before + dt] lies before `until`.
double timeBefore(double until, double before, double dt) { return std::clamp(until - before, 0.0, dt); }

// Expects t from 0 to 1. The difference is a signed int, so fading down works too: 200 to 100 at
// 0.25 gives 175.
unsigned char mix(unsigned char a, unsigned char b, double t) {
  return static_cast<unsigned char>(std::lround(a + (b - a) * t));
}

// The velocity check keeps a particle already on its way back from being reversed again. With lo 0
// and factor 0.5, position -3 and velocity -50 become 0 and 25.
void bounce(double& pos, double& vel, double lo, double hi, double factor) {
  if (pos < lo && vel < 0) {
    pos = lo;
    vel = -vel * factor;
  } else if (pos > hi && vel > 0) {
    pos = hi;
    vel = -vel * factor;
  }
}

void move(Particle& p, const ParticleTypeSpec& s, double dt, const Bounds& area) {
  // The emitter scale affects the distance covered but not the stored velocity. The position uses
  // the velocity from before this step's braking and gravity.
  p.x += p.vx * p.emitterScale * dt;
  p.y += p.vy * p.emitterScale * dt;
  // Linear braking as the settings describe it, but never past a standstill.
  double keep = std::max(0.0, 1 + s.speedChange * dt);
  p.vx *= keep;
  p.vy = p.vy * keep + kGravity * s.weight * dt;
  if (s.bounceX) bounce(p.x, p.vx, area.xMin, area.xMax, s.bounceFactor);
  if (s.bounceY) bounce(p.y, p.vy, area.yMin, area.yMax, s.bounceFactor);
}

void turn(Particle& p, const ParticleTypeSpec& s, double dt) {
  if (s.autoOrient) {
    // At a standstill there is no direction to follow, so the last rotation stays.
    if (p.vx != 0 || p.vy != 0) p.rotation = heading(p.vx, p.vy);
    return;
  }
  p.rotation += s.spin * dt;
}

void rescale(Particle& p, const ParticleTypeSpec& s, double before, double dtMs) {
  // With a scale-out speed set, growth stops where scaling out begins, even inside a step: for a
  // delay of 500, a step from 480 to 530 grows for 20 ms and scales out for 30.
  double growMs = s.scaleOutSpeed ? timeBefore(s.scaleOutDelay, before, dtMs) : dtMs;
  p.scale += s.scaleInSpeed * growMs / 1000.0;
  if (s.maxScale) p.scale = std::min(p.scale, *s.maxScale);
  if (s.scaleOutSpeed) p.scale += *s.scaleOutSpeed * timeAfter(s.scaleOutDelay, before, dtMs) / 1000.0;
}

// Alpha is not limited here and may pass 1; syncImage clamps only the drawn value.
void fade(Particle& p, const ParticleTypeSpec& s, double before, double dtMs) {
  p.alpha += s.fadeInSpeed * timeBefore(s.fadeInDuration, before, dtMs) / 1000.0;
  p.alpha += s.fadeOutSpeed * timeAfter(s.fadeOutDelay, before, dtMs) / 1000.0;
}

void recolour(Particle& p, const ParticleTypeSpec& s) {
  if (!s.endColor) return;
  // A duration of 0 switches colour at the delay and avoids a division by zero. With delay 200 and
  // duration 400, age 300 gives t = 0.25.
  double t = s.colorChangeDuration > 0 ? (p.age - s.colorChangeDelay) / s.colorChangeDuration
                                       : (p.age >= s.colorChangeDelay ? 1.0 : 0.0);
  t = std::clamp(t, 0.0, 1.0);
  const Color& a = s.startColor;
  const Color& b = *s.endColor;
  p.color = {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

}  // namespace

Particle bornParticle(Random& r, const std::shared_ptr<ParticleType>& type, const EmissionPoint& at) {
  const ParticleTypeSpec& s = type->spec;
  Particle p;
  p.type = type;
  p.emitterScale = at.scale;
  p.x = at.x;
  p.y = at.y;
  if (s.emissionRadius > 0) {
    // Angle and distance both even, so the points gather towards the middle.
    double a = r.real() * 2 * kPi;
    double d = r.real() * s.emissionRadius;
    p.x += d * std::cos(a);
    p.y += d * std::sin(a);
  }
  double dir = radians(at.rotation + (r.real() - 0.5) * s.directionSpread);
  double speed = s.startSpeed + (s.startSpeedVariation > 0 ? r.real() * s.startSpeedVariation : 0);
  p.vx = speed * std::sin(dir);
  p.vy = -speed * std::cos(dir);
  p.rotation = s.startRotation;
  if (s.rotationVariation >= 1) p.rotation += static_cast<double>(r.whole(1, s.rotationVariation));
  if (s.rotationIncludesEmitter) p.rotation += at.rotation;
  if (s.autoOrient && speed != 0) p.rotation = heading(p.vx, p.vy);
  p.alpha = s.startAlpha + (s.alphaVariation > 0 ? r.real() * s.alphaVariation : 0);
  p.scale = s.startScale + (s.scaleVariation > 0 ? r.real() * s.scaleVariation : 0);
  p.color = s.startColor;
  return p;
}

bool advanceParticle(Particle& p, double dtMs, const Bounds& area) {
  const ParticleTypeSpec& s = p.type->spec;
  // Kept from before the age advances, because scaling and fading split the step at their delays.
  double before = p.age;
  double dt = dtMs / 1000.0;
  p.age += dtMs;
  move(p, s, dt, area);
  turn(p, s, dt);
  rescale(p, s, before, dtMs);
  fade(p, s, before, dtMs);
  recolour(p, s);
  if (p.age >= s.lifetime - kEps) return false;
  // An alpha of exactly 0 survives, so a particle can start invisible and fade in.
  if (p.alpha < 0 || p.scale < kMinScale) return false;
  if (s.killOutsideScreen && !area.contains({p.x, p.y})) return false;
  return true;
}

void syncImage(const Particle& p) {
  ParticleImage& img = *p.image;
  img.x = p.x;
  img.y = p.y;
  img.rotation = p.rotation;
  img.xScale = img.yScale = p.scale * p.emitterScale;
  img.alpha = std::clamp(p.alpha, 0.0, 1.0);
  img.tint = p.color;
}

}  // namespace eng
