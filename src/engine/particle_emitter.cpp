// Emission bookkeeping of one emitter.
#include "particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Clock values are sums of frame times; this keeps 6 x 16.67 ms at 100 ms.
constexpr double kTimeEps = 1e-6;
constexpr double kCountEps = 1e-9;
}  // namespace

const char* emitterStateName(EmitterState s) {
  switch (s) {
    case EmitterState::OneShot:
      return "oneShot";
    case EmitterState::Timed:
      return "timed";
    case EmitterState::Idle:
      break;
  }
  return "idle";
}

ParticleEmitter::ParticleEmitter(std::string name, const EmitterSpec& spec)
    : x(spec.x),
      y(spec.y),
      rotation(spec.rotation),
      visible(spec.visible),
      loop(spec.loop),
      removeWhenStopped(spec.removeWhenStopped),
      name_(std::move(name)) {}

bool ParticleEmitter::hasType(const std::string& typeName) const {
  return std::any_of(attachments_.begin(), attachments_.end(),
                     [&](const EmitterAttachment& a) { return a.type->name == typeName; });
}

void ParticleEmitter::start(double nowMs, bool oneShot) {
  state_ = oneShot ? EmitterState::OneShot : EmitterState::Timed;
  lastOneShot_ = oneShot;
  startTime_ = nowMs;
  for (auto& a : attachments_) {
    a.pending = 0;
    a.done = false;
  }
  if (sound) sound->started = false;
}

std::vector<int> ParticleEmitter::emissionCounts(double nowMs, double dtMs) {
  std::vector<int> counts(attachments_.size(), 0);
  for (size_t i = 0; i < attachments_.size(); ++i) {
    EmitterAttachment& a = attachments_[i];
    double opens = startTime_ + a.delay;
    if (a.done || nowMs + kTimeEps < opens) continue;
    if (state_ == EmitterState::OneShot) {
      counts[i] = static_cast<int>(std::floor(a.rate + kCountEps));
      a.done = true;
      continue;
    }
    // Timed: only a window that opened before this update emits.
    if (nowMs <= opens + kTimeEps) continue;
    a.pending += a.rate * dtMs / 1000.0;
    int n = static_cast<int>(std::floor(a.pending + kCountEps));
    a.pending -= n;
    counts[i] = n;
    // The update that first passes the window's end still emits, then stops.
    if (nowMs > opens + a.duration + kTimeEps) a.done = true;
  }
  return counts;
}

bool ParticleEmitter::emitting() const {
  return std::any_of(attachments_.begin(), attachments_.end(),
                     [](const EmitterAttachment& a) { return !a.done; });
}

}  // namespace eng
