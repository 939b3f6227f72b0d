// Settings of the shell, smoke and flash particles and the emitters that carry them.
#include "scenes/range/shot_effects.h"

namespace range::shot_effects {

// Describes the casing, smoke and flash of a shot and drives the two emitters that throw them.
// create() registers emitters, types and their links with the kit under fixed names, and aim() and
// burst() look up the emitters by those names for each shot, so create() has to run first. Smoke
// and flash share one emitter and so leave from the same place, apart from the casing.
eng::ParticleTypeSpec shellsSpec() {
  return {
      .image = "glock_shell.png",
      .width = 22,
      .height = 11,
      .startSpeed = 650,
      .weight = 1.7,
      .directionSpread = 15,
      .startRotation = 340,
      .rotationVariation = 40,
      .spin = -380,
      .bounceY = false,  // the casing never bounces, whatever the factor
      .bounceFactor = 0.25,
      .fadeOutSpeed = -2,
      .fadeOutDelay = 1000,
      .killOutsideScreen = false,
      .lifetime = 1500,
  };
}

// The weight has the opposite sign to the casing's, so the smoke drifts up where the casing falls.
eng::ParticleTypeSpec smokeSpec() {
  return {
      .image = "smoke.png",
      .width = 80,
      .height = 80,
      .startSpeed = 650,
      .speedChange = -4,
      .weight = -0.6,
      .directionSpread = 15,
      .startRotation = 0,
      .rotationVariation = 360,
      .spin = -30,
      .startAlpha = 0.25,
      .alphaVariation = 0.5,
      .fadeOutSpeed = -0.5,
      .fadeOutDelay = 0.1,
      .startScale = 0.5,
      .scaleVariation = 0.5,
      .scaleInSpeed = 4,
      .emissionRadius = 20,
      .killOutsideScreen = false,
      .lifetime = 4000,
  };
}

// Additive blending makes the flash brighten what lies behind it instead of covering it.
eng::ParticleTypeSpec fireSpec() {
  return {
      .image = "glock_fire.png",
      .width = 45,
      .height = 45,
      .directionSpread = 15,
      .rotationIncludesEmitter = false,  // the flash stays upright while the gun tilts
      .startAlpha = 0.25,
      .alphaVariation = 0.5,
      .fadeOutSpeed = -2,
      .fadeOutDelay = 0.1,
      .startScale = 1,
      .scaleVariation = 0.5,
      .scaleOutSpeed = -5,
      .scaleOutDelay = 0.1,
      .emissionRadius = 20,
      .killOutsideScreen = false,
      .lifetime = 500,
      .blend = eng::BlendMode::Add,
  };
}

void create(eng::Particles& kit, double x, double y, const eng::SoundPtr& shotSound) {
  kit.createEmitter(kShellEmitter, {.x = x, .y = y, .rotation = 0});
  kit.createEmitter(kSmokeEmitter, {.x = x, .y = y, .rotation = 90});

  kit.createType(kShells, shellsSpec());
  kit.createType(kSmoke, smokeSpec());
  kit.createType(kFire, fireSpec());

  // Each link names an emitter and a type, so both must be registered before this point.
  kit.attach(kShellEmitter, kShells, 1, 0, 0);
  kit.attach(kSmokeEmitter, kSmoke, 5, 0, 0);
  kit.attach(kSmokeEmitter, kFire, 4, 0, 0);

  eng::EmitterSoundSpec sound;  // no delay, first free channel, once, cut with the emitter
  kit.bindSound(kShellEmitter, shotSound, sound);
}

// With the gun group at (10, 200), the casing leaves from (150, 245) and the smoke and flash from
// (200, 207).
void aim(eng::Particles& kit, const eng::DisplayPtr& gunGroup) {
  kit.follow(kShellEmitter, gunGroup, true, 0, kShellDx, kShellDy);
  kit.follow(kSmokeEmitter, gunGroup, true, 0, kSmokeDx, kSmokeDy);
}

void burst(eng::Particles& kit) {
  kit.start(kShellEmitter, true);
  kit.start(kSmokeEmitter, true);
}

}  // namespace range::shot_effects
