// Sound effects on SDL_mixer. Without an audio device the game runs silent and the
// service still records what was loaded and played, so headless runs can check it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

// Owns its chunk: a sound dropped without Audio::release frees it all the same.
struct Sound {
  Sound() = default;
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  std::string name;
  Mix_Chunk* chunk = nullptr;
  bool released = false;
};
using SoundPtr = std::shared_ptr<Sound>;

class Audio {
 public:
  Audio() = default;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device (falls back to SDL's dummy driver, then to silence). Sounds
  // loaded before it opened are read then.
  void openDevice();
  bool deviceOpen() const { return open_; }
  void setSoundDir(std::string dir) { dir_ = std::move(dir); }

  SoundPtr load(const std::string& name);
  // Plays on the first free channel; loops -1 forever, 0 once. Returns the channel
  // or -1 when there is none (or no device).
  int play(const SoundPtr& s, int loops = 0);
  void stopAll();
  // Stops one channel; with a sound given, only while that sound still plays there.
  void stopChannel(int channel, const SoundPtr& only = nullptr);
  void release(SoundPtr& s);

  void setMasterVolume(double v);
  void setVolume(double v);  // every channel
  double masterVolume() const { return master_; }
  double volume() const { return channel_; }

  // What the dump shows.
  std::vector<std::string> loadedNames() const;
  const std::map<std::string, int>& playCounts() const { return plays_; }
  int stopAllCount() const { return stops_; }
  // Chunks loaded from files and not yet freed, by every Audio together.
  static int liveChunks();

 private:
  void loadChunk(Sound& s);

  std::string dir_;
  bool open_ = false;
  double master_ = 1, channel_ = 1;
  std::map<std::string, int> plays_;
  std::vector<std::weak_ptr<Sound>> loaded_;
  int stops_ = 0;
};

}  // namespace eng
