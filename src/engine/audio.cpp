// The audio service: what was loaded and played, and the device when there is one.
#include "audio.h"

#include <algorithm>

namespace eng {

namespace {

int chunksAlive = 0;

void freeChunk(Sound& s) {
  if (!s.chunk) return;
  s.device->free(s.chunk);
  s.chunk = nullptr;
  --chunksAlive;
}

}  // namespace

// The device closing first frees every chunk and leaves null behind.
Sound::~Sound() { freeChunk(*this); }

int Audio::liveChunks() { return chunksAlive; }

Audio::~Audio() {
  if (device_) {
    device_->stopAll();
    for (auto& w : loaded_)
      if (auto s = w.lock()) freeChunk(*s);
    device_.reset();
  }
}

void Audio::attach(std::unique_ptr<AudioDevice> device) {
  if (device_ || !device) return;
  device_ = std::move(device);
  setMasterVolume(master_);
  setVolume(channel_);
  // The window opens the device after the first frame; whatever the first scene
  // loaded before that gets its data now.
  for (auto& w : loaded_)
    if (auto s = w.lock(); s && !s->released && !s->chunk) loadChunk(*s);
}

void Audio::loadChunk(Sound& s) {
  std::string path = dir_.empty() ? s.name : dir_ + "/" + s.name;
  s.chunk = device_->load(path, s.name);
  if (!s.chunk) return;
  s.device = device_.get();
  ++chunksAlive;
}

SoundPtr Audio::load(const std::string& name) {
  auto s = std::make_shared<Sound>();
  s->name = name;
  if (device_) loadChunk(*s);
  std::erase_if(loaded_, [](const std::weak_ptr<Sound>& w) {
    auto p = w.lock();
    return !p || p->released;
  });
  loaded_.push_back(s);
  return s;
}

int Audio::play(const SoundPtr& s, int loops) {
  if (!s || s->released) return -1;
  ++plays_[s->name];
  if (loops != 0) ++loopingPlays_[s->name];
  if (!device_ || !s->chunk) return -1;
  return device_->play(s->chunk, loops);
}

void Audio::stopAll() {
  ++stops_;
  if (device_) device_->stopAll();
}

void Audio::stopChannel(int channel, const SoundPtr& only) {
  if (!device_ || channel < 0) return;
  if (only && !only->chunk) return;
  device_->stopChannel(channel, only ? only->chunk : nullptr);
}

void Audio::release(SoundPtr& s) {
  if (!s) return;
  freeChunk(*s);
  s->released = true;
  s.reset();
}

void Audio::setMasterVolume(double v) {
  master_ = std::clamp(v, 0.0, 1.0);
  if (device_) device_->setMasterVolume(master_);
}

void Audio::setVolume(double v) {
  channel_ = std::clamp(v, 0.0, 1.0);
  if (device_) device_->setVolume(channel_);
}

std::vector<std::string> Audio::loadedNames() const {
  std::vector<std::string> out;
  for (auto& w : loaded_)
    if (auto s = w.lock(); s && !s->released) out.push_back(s->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
