// Settings records of the particle kit: a particle type, an emitter, a sound binding.
#pragma once

#include <optional>
#include <string>

#include "display.h"
#include "geometry.h"

namespace eng {

// Everything a particle type can set. Directions are degrees with 0 straight up the
// screen, growing clockwise; times are milliseconds; rates are per second.
struct ParticleTypeSpec {
  std::string image;  // image file
  double width = 0;   // drawn size before scaling; 0 takes the image's natural size
  double height = 0;

  double startSpeed = 0;           // units/s along the direction of travel
  double startSpeedVariation = 0;  // random extra from 0 up to this (0: none)
  double speedChange = 0;          // per second: velocity changes by this times itself
  double weight = 0;               // 980 * weight units/s^2 downwards (negative: upwards)
  double directionSpread = 0;      // degrees, spread evenly around the emitter's rotation

  double startRotation = 0;             // drawn angle at emission
  double rotationVariation = 0;         // plus a random whole 1..v degrees (0: nothing)
  bool rotationIncludesEmitter = true;  // plus the emitter's rotation at emission
  double spin = 0;                      // degrees per second, negative anticlockwise
  bool autoOrient = false;              // top edge of the image faces the direction of travel

  bool bounceX = false;     // turn back at the left and right content edges
  bool bounceY = false;     // turn back at the top and bottom content edges
  double bounceFactor = 1;  // speed kept on the bounced axis

  double startAlpha = 1;
  double alphaVariation = 0;  // plus a random amount from 0 up to this
  double fadeInSpeed = 0;     // added to the opacity per second for fadeInDuration ms
  double fadeInDuration = 0;  // 0: no fade-in
  double fadeOutSpeed = 0;    // per second from fadeOutDelay on; below 0 removes it
  double fadeOutDelay = 0;

  double startScale = 1;
  double scaleVariation = 0;              // plus a random amount from 0 up to this
  double scaleInSpeed = 0;                // per second until the scale-out delay
  std::optional<double> scaleOutSpeed{};  // none by default; below 0.001 removes it
  double scaleOutDelay = 0;
  std::optional<double> maxScale{};  // no upper limit by default

  Color startColor{255, 255, 255, 255};  // white: the image untinted
  std::optional<Color> endColor{};       // no change of colour by default
  double colorChangeDelay = 0;           // ms after emission the change starts
  double colorChangeDuration = 0;        // ms the change takes

  double emissionRadius = 0;      // disc around the emitter; 0 starts at the emitter's point
  bool killOutsideScreen = true;  // removed once its centre leaves the content area
  double lifetime = 1000;         // ms
  BlendMode blend = BlendMode::Normal;
};

// How an emitter is created.
struct EmitterSpec {
  double x = 0, y = 0;             // content coordinates
  double rotation = 0;             // degrees; 0 emits straight up
  bool visible = false;            // draws a small marker where the emitter is
  bool loop = false;               // starts itself again when its emission has finished
  bool removeWhenStopped = false;  // leaves the registry when it stops (frees its name)
};

// A sound played through the engine's audio on every start of the emitter.
struct EmitterSoundSpec {
  double delay = 0;             // ms after the start
  bool stopWithEmitter = true;  // cut the sound when the emitter stops
  int channel = 0;              // 0: the first free channel; above 0 stops that channel first
  int loops = 0;                // 0 plays once, -1 forever
};

}  // namespace eng
