// Balloon Toss: a balloon thrown up every 2000 ms without end; a bullet pops it
// with a burst of sparks from one shared emitter.
#pragma once

#include <memory>

#include "engine/particle_settings.h"
#include "engine/scene_manager.h"
#include "scenes/range/range_scene.h"
#include "scenes/toss/toss_launcher.h"

namespace toss {

inline constexpr const char* kPopSound = "balloonpop1.wav";
inline constexpr const char* kSparkEmitter = "SparkEmitter";
inline constexpr const char* kSparks = "Sparks";
inline constexpr double kSparkRate = 50;  // per second
inline constexpr double kSparkDurationMs = 100;
inline constexpr double kSparkScale = 2;  // every pop

// The spark emitter and its particle type, as the scene creates them.
eng::EmitterSpec sparkEmitterSpec();
eng::ParticleTypeSpec sparkTypeSpec();

struct BalloonTossState {
  eng::SoundPtr popSound;
  TossLauncher launcher;
};

// A bullet's first contact: the spark burst from the balloon's centre, the pop
// sound, the balloon and then the bullet removed. Anything else does nothing.
eng::CollisionFn balloonPopHandler(range::RangeScene& scene, BalloonTossState& state);

// Without the body and the listener, which need the scene.
LauncherParams balloonTossParams();
std::unique_ptr<eng::Scene> makeBalloonToss(range::RangeContext ctx);

}  // namespace toss
