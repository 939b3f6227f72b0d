// A named emitter: its place, its attached types and the bookkeeping of one start
// (a one-shot burst or a timed emission window per type).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio.h"
#include "display.h"
#include "particle.h"
#include "particle_settings.h"

namespace eng {

enum class EmitterState { Idle, OneShot, Timed };

const char* emitterStateName(EmitterState s);

struct EmitterAttachment {
  std::shared_ptr<ParticleType> type;
  double rate = 0;      // particles per second; the count of a one-shot burst
  double duration = 0;  // ms of the timed window
  double delay = 0;     // ms from the start to the window
  double pending = 0;   // timed emission's carried fraction
  bool done = false;    // finished for this start
};

struct EmitterFollow {
  std::weak_ptr<DisplayObject> target;
  bool followRotation = true;
  double rotationOffset = 0;
  double dx = 0, dy = 0;  // in the followed object's parent's axes
};

struct EmitterSound {
  SoundPtr sound;
  EmitterSoundSpec spec;
  bool started = false;  // since the latest start
  int channel = -1;
};

class ParticleEmitter {
 public:
  ParticleEmitter(std::string name, const EmitterSpec& spec);

  const std::string& name() const { return name_; }

  // Content coordinates and degrees; a followed object overrides them while started.
  double x = 0, y = 0;
  double rotation = 0;
  // Multiplies size and movement of particles born from now on.
  double scale = 1;
  bool visible = false;
  bool loop = false;
  bool removeWhenStopped = false;

  EmitterState state() const { return state_; }
  bool started() const { return state_ != EmitterState::Idle; }
  double startTime() const { return startTime_; }
  bool lastStartWasOneShot() const { return lastOneShot_; }

  const std::vector<EmitterAttachment>& attachments() const { return attachments_; }
  bool hasType(const std::string& typeName) const;
  void attach(EmitterAttachment a) { attachments_.push_back(std::move(a)); }

  std::optional<EmitterFollow> follow;
  std::optional<EmitterSound> sound;

  // Arms every attached type as of nowMs; drops what an earlier start left pending.
  void start(double nowMs, bool oneShot);
  // How many particles each attachment releases in an update at nowMs that covers
  // dtMs, in attachment order; marks types whose emission is over.
  std::vector<int> emissionCounts(double nowMs, double dtMs);
  bool emitting() const;
  void stop() { state_ = EmitterState::Idle; }

  std::shared_ptr<CircleShape> marker;  // only for a visible emitter

 private:
  std::string name_;
  EmitterState state_ = EmitterState::Idle;
  double startTime_ = 0;
  bool lastOneShot_ = false;
  std::vector<EmitterAttachment> attachments_;
};

}  // namespace eng
