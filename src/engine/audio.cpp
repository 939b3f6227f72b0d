// SDL_mixer backed audio with a silent, recording fallback.
#include "audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

int toMix(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

int chunksAlive = 0;

// A chunk must not be freed while a channel still plays it.
void freeChunk(Mix_Chunk*& chunk) {
  if (!chunk) return;
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_GetChunk(c) == chunk) Mix_HaltChannel(c);
  Mix_FreeChunk(chunk);
  chunk = nullptr;
  --chunksAlive;
}

}  // namespace

// The device closing first frees every chunk and leaves null behind.
Sound::~Sound() { freeChunk(chunk); }

int Audio::liveChunks() { return chunksAlive; }

Audio::~Audio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& w : loaded_)
      if (auto s = w.lock()) freeChunk(s->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Audio::openDevice() {
  if (open_) return;
  auto tryOpen = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // 512 frames keeps a shot's latency near 12 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  };
  if (!tryOpen()) {
    std::fprintf(stderr, "audio: no sound device (%s); trying the dummy driver\n", SDL_GetError());
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!tryOpen()) {
      std::fprintf(stderr, "audio: running silent\n");
      return;
    }
  }
  Mix_AllocateChannels(32);
  open_ = true;
  setMasterVolume(master_);
  setVolume(channel_);
  // The window opens the device after the first frame; whatever the first scene
  // loaded before that gets its data now.
  for (auto& w : loaded_)
    if (auto s = w.lock(); s && !s->released && !s->chunk) loadChunk(*s);
}

void Audio::loadChunk(Sound& s) {
  std::string path = dir_.empty() ? s.name : dir_ + "/" + s.name;
  s.chunk = Mix_LoadWAV(path.c_str());
  if (s.chunk)
    ++chunksAlive;
  else
    std::fprintf(stderr, "audio: cannot load %s: %s\n", s.name.c_str(), Mix_GetError());
}

SoundPtr Audio::load(const std::string& name) {
  auto s = std::make_shared<Sound>();
  s->name = name;
  if (open_) loadChunk(*s);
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
  if (!open_ || !s->chunk) return -1;
  return Mix_PlayChannel(-1, s->chunk, loops);
}

void Audio::stopAll() {
  ++stops_;
  if (open_) Mix_HaltChannel(-1);
}

void Audio::stopChannel(int channel, const SoundPtr& only) {
  if (!open_ || channel < 0 || channel >= Mix_AllocateChannels(-1)) return;
  if (only && (!only->chunk || Mix_GetChunk(channel) != only->chunk)) return;
  if (Mix_Playing(channel)) Mix_HaltChannel(channel);
}

void Audio::release(SoundPtr& s) {
  if (!s) return;
  freeChunk(s->chunk);
  s->released = true;
  s.reset();
}

void Audio::setMasterVolume(double v) {
  master_ = std::clamp(v, 0.0, 1.0);
  if (open_) Mix_MasterVolume(toMix(master_));
}

void Audio::setVolume(double v) {
  channel_ = std::clamp(v, 0.0, 1.0);
  if (open_) Mix_Volume(-1, toMix(channel_));
}

std::vector<std::string> Audio::loadedNames() const {
  std::vector<std::string> out;
  for (auto& w : loaded_)
    if (auto s = w.lock(); s && !s->released) out.push_back(s->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
