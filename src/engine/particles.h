// The particle effects kit: named emitters and particle types for the whole run,
// particles drawn on the stage above every scene, advanced only by update().
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio.h"
#include "display.h"
#include "particle.h"
#include "particle_emitter.h"
#include "particle_settings.h"

namespace eng {

class Engine;

class Particles {
 public:
  explicit Particles(Engine& engine);
  ~Particles();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // Each operation below that is refused (a taken name, a type already on the
  // emitter, an unknown name) writes one console line and returns false / null.
  bool createEmitter(const std::string& name, const EmitterSpec& spec = {});
  bool createType(const std::string& name, const ParticleTypeSpec& spec);
  // Puts the type on the emitter after those already there.
  bool attach(const std::string& emitter, const std::string& type, double rate, double durationMs,
              double delayMs);
  bool bindSound(const std::string& emitter, SoundPtr sound, const EmitterSoundSpec& spec = {});
  // While started, the emitter stands at the object's position plus (dx, dy) in the
  // axes of the object's parent, so the offset does not turn with the object.
  bool follow(const std::string& emitter, const DisplayPtr& object, bool followRotation,
              double rotationOffset, double dx, double dy);
  // Arms the emitter as of now; nothing is emitted before the next update.
  bool start(const std::string& emitter, bool oneShot);
  // Starts again in the mode of the latest start (timed if never started).
  bool restart(const std::string& emitter);
  bool setPosition(const std::string& emitter, double x, double y);
  bool setScale(const std::string& emitter, double scale);

  // The emitter by name, for reading or moving it.
  ParticleEmitter* emitter(const std::string& name);
  bool hasEmitter(const std::string& name) const;
  bool hasType(const std::string& name) const;

  // One step of the kit by the engine time elapsed since the previous step.
  void update();
  // Removes every particle, type and emitter; every name is free again.
  void cleanUp();

  size_t liveCount() const { return live_.size(); }
  size_t liveCount(const std::string& type) const;
  // Oldest first, which is also the drawing order.
  const std::vector<Particle>& live() const { return live_; }
  // The stage group that holds the particles.
  Group& layer();

  nlohmann::json dump() const;

 private:
  ParticleEmitter* findEmitter(const std::string& name) const;
  ParticleEmitter* emitterOrComplain(const std::string& name, const char* op);
  void stepEmitter(ParticleEmitter& e, double now, double dt, const Affine& toLayer);
  void takeFollowedPlace(ParticleEmitter& e);
  void playSound(ParticleEmitter& e, double now);
  void finishEmitter(ParticleEmitter& e, double now);
  void emit(ParticleEmitter& e, const std::shared_ptr<ParticleType>& type, int count, const Affine& toLayer);
  void placeMarker(ParticleEmitter& e, const Affine& toLayer);
  void advanceParticles(double dt);

  Engine& engine_;
  GroupPtr layer_;
  double lastUpdate_ = 0;
  std::vector<std::unique_ptr<ParticleEmitter>> emitters_;  // in order of creation
  std::map<std::string, std::shared_ptr<ParticleType>> types_;
  std::vector<Particle> live_;
};

}  // namespace eng
