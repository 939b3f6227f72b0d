// The shot effects on the particle kit: "E1" throws the shell casing, "E2" the
// smoke and the muzzle flash.
#pragma once

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/particles.h"

namespace range::shot_effects {

inline constexpr const char* kShellEmitter = "E1";
inline constexpr const char* kSmokeEmitter = "E2";
inline constexpr const char* kShells = "Shells";
inline constexpr const char* kSmoke = "Smoke";
inline constexpr const char* kFire = "Fire";

// Where the emitters sit relative to the gun group's origin, in the scene's axes.
inline constexpr double kShellDx = 140, kShellDy = 45;
inline constexpr double kSmokeDx = 190, kSmokeDy = 7;

eng::ParticleTypeSpec shellsSpec();
eng::ParticleTypeSpec smokeSpec();
eng::ParticleTypeSpec fireSpec();

// Build: both emitters at (x, y), the three types, their attachments and the
// shot sound on "E1".
void create(eng::Particles& kit, double x, double y, const eng::SoundPtr& shotSound);
// Shot: both emitters follow the gun group, then each is armed for one burst,
// which the next kit update releases.
void aim(eng::Particles& kit, const eng::DisplayPtr& gunGroup);
void burst(eng::Particles& kit);

}  // namespace range::shot_effects
