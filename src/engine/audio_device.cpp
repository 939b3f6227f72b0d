// SDL_mixer playing the audio service's sounds.
#include "audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

// Plays sounds through SDL_mixer, passing each Mix_Chunk pointer around as an opaque SoundData.
// openAudioDevice opens the audio before it creates a MixerDevice, whose destructor closes it
// again. Volumes are clamped to 0..1 and scaled to the mixer's integer range, so 0.5 becomes 64.
int toMix(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

Mix_Chunk* mix(SoundData* d) { return reinterpret_cast<Mix_Chunk*>(d); }

class MixerDevice : public AudioDevice {
 public:
  MixerDevice() { Mix_AllocateChannels(32); }
  ~MixerDevice() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SoundData* load(const std::string& path, const std::string& name) override {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) std::fprintf(stderr, "audio: cannot load %s: %s\n", name.c_str(), Mix_GetError());
    return reinterpret_cast<SoundData*>(c);
  }

  // A chunk must not be freed while a channel still plays it.
  void free(SoundData* data) override {
    // An argument of -1 changes nothing and returns the number of channels.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
      if (Mix_GetChunk(c) == mix(data)) Mix_HaltChannel(c);
    Mix_FreeChunk(mix(data));
  }

  int play(SoundData* data, int loops) override { return Mix_PlayChannel(-1, mix(data), loops); }
  void stopAll() override { Mix_HaltChannel(-1); }

  void stopChannel(int channel, SoundData* only) override {
    // Audio::stopChannel has already turned away negative channels, which Mix_HaltChannel would
    // take to mean all of them.
    if (channel >= Mix_AllocateChannels(-1)) return;
    // The channel may have been reused for another sound since the caller started its own.
    if (only && Mix_GetChunk(channel) != mix(only)) return;
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);
  }

  void setMasterVolume(double v) override { Mix_MasterVolume(toMix(v)); }
  void setVolume(double v) override { Mix_Volume(-1, toMix(v)); }
};

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // 512 frames keeps a shot's latency near 12 ms.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    // Undoes the init above, so that a second attempt starts the subsystem afresh with another
    // driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(const BackgroundWork::Quiet&) {
  if (!tryOpen()) {
    std::fprintf(stderr, "audio: no sound device (%s); trying the dummy driver\n", SDL_GetError());
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!tryOpen()) {
      std::fprintf(stderr, "audio: running silent\n");
      return nullptr;
    }
  }
  return std::make_unique<MixerDevice>();
}

}  // namespace eng
