// Settings of the shell, smoke and flash particles and the emitters that carry them.
#include "scenes/range/shot_effects.h"

namespace range::shot_effects {

eng::ParticleTypeSpec shellsSpec() {
  eng::ParticleTypeSpec s;
  s.image = "glock_shell.png";
  s.width = 22;
  s.height = 11;
  s.startSpeed = 650;
  s.weight = 1.7;
  s.directionSpread = 15;
  s.startRotation = 340;
  s.rotationVariation = 40;
  s.spin = -380;
  s.bounceY = false;  // the casing never bounces, whatever the factor
  s.bounceFactor = 0.25;
  s.fadeOutSpeed = -2;
  s.fadeOutDelay = 1000;
  s.killOutsideScreen = false;
  s.lifetime = 1500;
  return s;
}

eng::ParticleTypeSpec smokeSpec() {
  eng::ParticleTypeSpec s;
  s.image = "smoke.png";
  s.width = 80;
  s.height = 80;
  s.startSpeed = 650;
  s.speedChange = -4;
  s.weight = -0.6;
  s.directionSpread = 15;
  s.startRotation = 0;
  s.rotationVariation = 360;
  s.spin = -30;
  s.startAlpha = 0.25;
  s.alphaVariation = 0.5;
  s.fadeOutSpeed = -0.5;
  s.fadeOutDelay = 0.1;
  s.startScale = 0.5;
  s.scaleVariation = 0.5;
  s.scaleInSpeed = 4;
  s.emissionRadius = 20;
  s.killOutsideScreen = false;
  s.lifetime = 4000;
  return s;
}

eng::ParticleTypeSpec fireSpec() {
  eng::ParticleTypeSpec s;
  s.image = "glock_fire.png";
  s.width = 45;
  s.height = 45;
  s.directionSpread = 15;
  s.rotationIncludesEmitter = false;  // the flash stays upright while the gun tilts
  s.startAlpha = 0.25;
  s.alphaVariation = 0.5;
  s.fadeOutSpeed = -2;
  s.fadeOutDelay = 0.1;
  s.startScale = 1;
  s.scaleVariation = 0.5;
  s.scaleOutSpeed = -5;
  s.scaleOutDelay = 0.1;
  s.emissionRadius = 20;
  s.killOutsideScreen = false;
  s.lifetime = 500;
  s.blend = eng::BlendMode::Add;
  return s;
}

void create(eng::Particles& kit, double x, double y, const eng::SoundPtr& shotSound) {
  eng::EmitterSpec e1;
  e1.x = x;
  e1.y = y;
  e1.rotation = 0;
  kit.createEmitter(kShellEmitter, e1);
  eng::EmitterSpec e2 = e1;
  e2.rotation = 90;
  kit.createEmitter(kSmokeEmitter, e2);

  kit.createType(kShells, shellsSpec());
  kit.createType(kSmoke, smokeSpec());
  kit.createType(kFire, fireSpec());

  kit.attach(kShellEmitter, kShells, 1, 0, 0);
  kit.attach(kSmokeEmitter, kSmoke, 5, 0, 0);
  kit.attach(kSmokeEmitter, kFire, 4, 0, 0);

  eng::EmitterSoundSpec sound;  // no delay, first free channel, once, cut with the emitter
  kit.bindSound(kShellEmitter, shotSound, sound);
}

void aim(eng::Particles& kit, const eng::DisplayPtr& gunGroup) {
  kit.follow(kShellEmitter, gunGroup, true, 0, kShellDx, kShellDy);
  kit.follow(kSmokeEmitter, gunGroup, true, 0, kSmokeDx, kSmokeDy);
}

void burst(eng::Particles& kit) {
  kit.start(kShellEmitter, true);
  kit.start(kSmokeEmitter, true);
}

}  // namespace range::shot_effects
