// One live particle: how it is born from a type and how it moves, turns, scales and
// fades between two updates of the kit.
#pragma once

#include <memory>
#include <string>

#include "display.h"
#include "geometry.h"
#include "particle_settings.h"

namespace eng {

// A particle's picture; its tint carries the particle's colour.
class ParticleImage : public Image {};

// A registered particle type.
struct ParticleType {
  std::string name;
  ParticleTypeSpec spec;
  double width = 0, height = 0;  // drawn size, natural size filled in
  size_t live = 0;               // particles of this type now on screen
};

// Where and how an emitter releases a particle (layer coordinates).
struct EmissionPoint {
  double x = 0, y = 0;
  double rotation = 0;
  double scale = 1;  // emitter scale at birth
};

struct Particle {
  std::shared_ptr<ParticleType> type;
  std::shared_ptr<ParticleImage> image;
  double x = 0, y = 0;
  double vx = 0, vy = 0;  // units per second, before the emitter scale
  double age = 0;         // ms
  double rotation = 0;
  double alpha = 1;
  double scale = 1;         // the particle's own scale
  double emitterScale = 1;  // multiplies drawn size and movement
  Color color{255, 255, 255, 255};
};

class Random;

// Draws the random start values of a new particle (no image yet).
Particle bornParticle(Random& r, const std::shared_ptr<ParticleType>& type, const EmissionPoint& at);

// Advances by dtMs; false once the particle must be removed. area is the content
// area in the particle's coordinates.
bool advanceParticle(Particle& p, double dtMs, const Bounds& area);

// Copies position, angle, scale, opacity and colour onto the image.
void syncImage(const Particle& p);

}  // namespace eng
