// The particle effects kit: registries, emission and the per-update step.
#include "particles.h"

#include <algorithm>

#include "engine.h"
#include "log.h"

namespace eng {

namespace {

constexpr double kMarkerRadius = 6;

// The refusals in this file are worded here, so they share the "particles: " prefix on the
// console.
void complain(const std::string& what) { console().line("particles: " + what); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The content area seen from the layer: two opposite corners are carried over and boxed. Two
// corners describe the whole area as long as the transform shifts or scales without turning.
Bounds contentBoundsOf(const Affine& toLayer) {
  Bounds b;
  b.add(toLayer.apply({0, 0}));
  b.add(toLayer.apply({ContentArea::kWidth, ContentArea::kHeight}));
  return b;
}

}  // namespace

// The clock starts at the engine's current time, so the first update covers just the time since
// construction. The dump callback holds this object by address.
Particles::Particles(Engine& engine) : engine_(engine), lastUpdate_(engine.now()) {
  layer();
  engine_.addDumpSection("particles", [this] { return dump(); });
}

// The layer shares ownership of the particle images, so dropping the records does not take them
// off the screen; removing the layer does.
Particles::~Particles() {
  live_.clear();
  if (layer_) layer_->removeSelf();
}

// Callers come through here instead of using layer_, because the group may have been removed or
// moved to another parent since. A replacement starts out empty: images from a removed layer are
// not carried over.
Group& Particles::layer() {
  if (!layer_ || layer_->removed()) layer_ = newGroup(nullptr);
  if (layer_->parent() != &engine_.stage()) engine_.stage().insert(layer_);
  return *layer_;
}

// ---- registries ----

ParticleEmitter* Particles::findEmitter(const std::string& name) const {
  // Emitters are held by unique_ptr, so a pointer returned here survives growth of the list. It
  // dies when update() drops a stopped emitter or when cleanUp() runs.
  for (auto& e : emitters_)
    if (e->name() == name) return e.get();
  return nullptr;
}

ParticleEmitter* Particles::emitterOrComplain(const std::string& name, const char* op) {
  ParticleEmitter* e = findEmitter(name);
  if (!e) complain(std::string(op) + ": no emitter " + quoted(name));
  return e;
}

bool Particles::hasEmitter(const std::string& name) const { return findEmitter(name) != nullptr; }

bool Particles::hasType(const std::string& name) const { return types_.count(name) > 0; }

ParticleEmitter* Particles::emitter(const std::string& name) { return emitterOrComplain(name, "emitter"); }

bool Particles::createEmitter(const std::string& name, const EmitterSpec& spec) {
  if (findEmitter(name)) {
    complain("createEmitter: the emitter name " + quoted(name) + " is taken");
    return false;
  }
  emitters_.push_back(std::make_unique<ParticleEmitter>(name, spec));
  return true;
}

bool Particles::createType(const std::string& name, const ParticleTypeSpec& spec) {
  if (hasType(name)) {
    complain("createType: the particle type name " + quoted(name) + " is taken");
    return false;
  }
  auto t = std::make_shared<ParticleType>();
  t->name = name;
  t->spec = spec;
  Vec2 natural = (spec.width > 0 && spec.height > 0) ? Vec2{} : engine_.measure().imageSize(spec.image);
  t->width = spec.width > 0 ? spec.width : natural.x;
  t->height = spec.height > 0 ? spec.height : natural.y;
  types_[name] = std::move(t);
  return true;
}

bool Particles::attach(const std::string& emitterName, const std::string& typeName, double rate,
                       double durationMs, double delayMs) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "attach");
  if (!e) return false;
  auto it = types_.find(typeName);
  if (it == types_.end()) {
    complain("attach: no particle type " + quoted(typeName));
    return false;
  }
  // One attachment per type and emitter, since each carries its own rate, window and pending
  // fraction.
  if (e->hasType(typeName)) {
    complain("attach: the particle type " + quoted(typeName) + " is already on the emitter " +
             quoted(emitterName));
    return false;
  }
  EmitterAttachment a;
  a.type = it->second;
  a.rate = rate;
  a.duration = durationMs;
  a.delay = delayMs;
  a.done = true;  // nothing to emit before the first start
  e->attach(std::move(a));
  return true;
}

bool Particles::bindSound(const std::string& emitterName, SoundPtr sound, const EmitterSoundSpec& spec) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "bindSound");
  if (!e) return false;
  // Replaces an earlier binding. Started is false, so a sound bound to a running emitter plays at
  // the next update at which its delay, counted from the emitter's start, has passed.
  e->sound = EmitterSound{std::move(sound), spec, false, -1};
  return true;
}

bool Particles::follow(const std::string& emitterName, const DisplayPtr& object, bool followRotation,
                       double rotationOffset, double dx, double dy) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "follow");
  if (!e) return false;
  // A null object leaves the weak target empty, and the emitter then stays where it is.
  e->follow = EmitterFollow{object, followRotation, rotationOffset, dx, dy};
  return true;
}

bool Particles::start(const std::string& emitterName, bool oneShot) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "start");
  if (!e) return false;
  // Starting an emitter that is already running rearms its attachments and its sound from the
  // current time.
  e->start(engine_.now(), oneShot);
  return true;
}

bool Particles::restart(const std::string& emitterName) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "restart");
  if (!e) return false;
  e->start(engine_.now(), e->lastStartWasOneShot());
  return true;
}

bool Particles::setPosition(const std::string& emitterName, double x, double y) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "setPosition");
  if (!e) return false;
  // Holds for an emitter that follows nothing; otherwise the next update of a started one
  // overwrites it.
  e->x = x;
  e->y = y;
  return true;
}

bool Particles::setScale(const std::string& emitterName, double scale) {
  ParticleEmitter* e = emitterOrComplain(emitterName, "setScale");
  if (!e) return false;
  e->scale = scale;
  return true;
}

// An unknown type counts as 0 and writes no console line, unlike the operations above.
size_t Particles::liveCount(const std::string& type) const {
  auto it = types_.find(type);
  return it == types_.end() ? 0 : it->second->live;
}

// ---- update ----

void Particles::update() {
  double now = engine_.now();
  // A clock that went backwards gives a step of 0 instead of a negative one.
  double dt = std::max(0.0, now - lastUpdate_);
  lastUpdate_ = now;
  // Emitters are placed in content coordinates and particles in the layer's, so one inverse is
  // worked out here for the whole pass.
  Affine toLayer = layer().contentTransform().inverse();
  for (size_t i = 0; i < emitters_.size(); ++i) stepEmitter(*emitters_[i], now, dt, toLayer);
  // Runs after the emitters have stepped, so a looping one has already been started again and
  // stays. An emitter created with removeWhenStopped but not yet started also counts as stopped
  // and goes here.
  std::erase_if(emitters_, [](const std::unique_ptr<ParticleEmitter>& e) {
    if (!e->removeWhenStopped || e->started()) return false;
    if (e->marker) e->marker->removeSelf();
    return true;
  });
  // Comes last, so particles emitted in this update are already part of this pass.
  advanceParticles(dt);
}

// The followed place is taken first so that this update's particles appear there. Idle emitters
// skip to the marker, which can still be moved or hidden.
void Particles::stepEmitter(ParticleEmitter& e, double now, double dt, const Affine& toLayer) {
  if (e.started()) {
    takeFollowedPlace(e);
    playSound(e, now);
    std::vector<int> counts = e.emissionCounts(now, dt);
    for (size_t i = 0; i < counts.size(); ++i)
      if (counts[i] > 0) emit(e, e.attachments()[i].type, counts[i], toLayer);
    // With no types attached nothing is emitting, so such an emitter finishes in its first update.
    // A sound whose delay outlasts the emission is not reached.
    if (!e.emitting()) finishEmitter(e, now);
  }
  placeMarker(e, toLayer);
}

void Particles::takeFollowedPlace(ParticleEmitter& e) {
  if (!e.follow) return;
  auto obj = e.follow->target.lock();
  // When the object is gone the emitter keeps the last place it took.
  if (!obj || obj->removed()) return;
  // The offsets are added in the parent's axes, so they do not turn with the object.
  Vec2 p{obj->x + e.follow->dx, obj->y + e.follow->dy};
  // From the parent's axes to content coordinates: an object at (10, 5) with dx 3 in a parent
  // shifted by (100, 0) puts the emitter at (113, 5).
  if (obj->parent()) p = obj->parent()->contentTransform().apply(p);
  e.x = p.x;
  e.y = p.y;
  if (e.follow->followRotation) e.rotation = obj->rotation + e.follow->rotationOffset;
}

void Particles::playSound(ParticleEmitter& e, double now) {
  if (!e.sound || e.sound->started || now - e.startTime() < e.sound->spec.delay) return;
  EmitterSound& s = *e.sound;
  // Set whatever play() returns, so the sound is tried once per start.
  s.started = true;
  Audio& audio = engine_.audio();
  if (s.spec.channel > 0) audio.stopChannel(s.spec.channel);
  s.channel = audio.play(s.sound, s.spec.loops);
}

// The sound is cut before a loop rearms it. A one-shot without delays finishes in the update that
// started its sound, so a sound meant to ring on needs stopWithEmitter off.
void Particles::finishEmitter(ParticleEmitter& e, double now) {
  e.stop();
  if (e.sound && e.sound->spec.stopWithEmitter) {
    engine_.audio().stopChannel(e.sound->channel, e.sound->sound);
    e.sound->channel = -1;
  }
  // The new round counts from this update, not from the end of the window: with a 100 ms window
  // and 16.67 ms frames it restarts at 116.67 ms.
  if (e.loop) e.start(now, e.lastStartWasOneShot());
}

void Particles::emit(ParticleEmitter& e, const std::shared_ptr<ParticleType>& type, int count,
                     const Affine& toLayer) {
  Group& g = layer();
  Vec2 at = toLayer.apply({e.x, e.y});
  EmissionPoint point{at.x, at.y, e.rotation, e.scale};
  for (int k = 0; k < count; ++k) {
    Particle p = bornParticle(engine_.random(), type, point);
    p.image = std::make_shared<ParticleImage>();
    p.image->file = type->spec.image;
    p.image->width = type->width;
    p.image->height = type->height;
    p.image->blend = type->spec.blend;
    g.insert(p.image);  // each new particle above the earlier ones
    syncImage(p);
    ++type->live;
    live_.push_back(std::move(p));
  }
  // Above the scenes, the margin images and whatever else joined the stage since.
  engine_.stage().toFront(&g);
}

void Particles::placeMarker(ParticleEmitter& e, const Affine& toLayer) {
  if (!e.visible) {
    if (e.marker) e.marker->visible = false;
    return;
  }
  // Made on first need, and again if the layer's contents were removed from under it.
  if (!e.marker || e.marker->removed()) {
    e.marker = newCircle(&layer(), 0, 0, kMarkerRadius);
    e.marker->fill = Color{255, 0, 0, 160};
  }
  Vec2 at = toLayer.apply({e.x, e.y});
  e.marker->x = at.x;
  e.marker->y = at.y;
  e.marker->visible = true;
}

void Particles::advanceParticles(double dt) {
  Bounds area = contentBoundsOf(layer().contentTransform().inverse());
  // The predicate also does the work on each particle. erase_if keeps the order of the survivors,
  // so live_ stays oldest first.
  std::erase_if(live_, [&](Particle& p) {
    if (advanceParticle(p, dt, area)) {
      syncImage(p);
      return false;
    }
    // The layer holds the image too, so it must be taken off before the record is dropped.
    p.image->removeSelf();
    --p.type->live;
    return true;
  });
}

// ---- clean-up and dump ----

void Particles::cleanUp() {
  // The layer holds every particle image and marker.
  if (layer_) layer_->removeAll();
  // The layer group itself stays for reuse. The live counters sit in the types and go with them.
  live_.clear();
  emitters_.clear();
  types_.clear();
  lastUpdate_ = engine_.now();
}

nlohmann::json Particles::dump() const {
  nlohmann::json live = nlohmann::json::object();
  // Types with no live particles are listed as 0.
  for (auto& [name, t] : types_) live[name] = t->live;
  nlohmann::json emitters = nlohmann::json::array();
  for (auto& e : emitters_)
    emitters.push_back({{"name", e->name()},
                        {"x", e->x},
                        {"y", e->y},
                        {"rotation", e->rotation},
                        {"state", emitterStateName(e->state())}});
  return {{"live", live}, {"emitters", emitters}};
}

}  // namespace eng
