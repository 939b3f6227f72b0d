// Sound effects. Without an audio device the game runs silent and the service still
// records what was loaded and played, so headless runs can check it. The window
// attaches the SDL_mixer device (audio_device.h).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A device's decoded sound; only the device knows what it is.
struct SoundData;

// What makes the sounds heard. Closes itself when it goes; the sounds it decoded
// are freed before that.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The sound in the file, or null (the device says why on standard error).
  virtual SoundData* load(const std::string& path, const std::string& name) = 0;
  // Stops every channel that plays it, then frees it.
  virtual void free(SoundData* data) = 0;
  // On the first free channel; returns the channel or -1.
  virtual int play(SoundData* data, int loops) = 0;
  virtual void stopAll() = 0;
  // Stops a channel that plays; with data given, only while it plays that.
  virtual void stopChannel(int channel, SoundData* only) = 0;
  virtual void setMasterVolume(double v) = 0;
  virtual void setVolume(double v) = 0;
};

// Owns its chunk: a sound dropped without Audio::release frees it all the same.
struct Sound {
  Sound() = default;
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  std::string name;
  SoundData* chunk = nullptr;     // null while no device has decoded it
  AudioDevice* device = nullptr;  // the one that decoded it
  bool released = false;
};
using SoundPtr = std::shared_ptr<Sound>;

class Audio {
 public:
  Audio() = default;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Plays through the device from now on (null: stays silent). Sounds loaded before
  // it came are read then.
  void attach(std::unique_ptr<AudioDevice> device);
  bool deviceOpen() const { return device_ != nullptr; }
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
  // Of those, the plays asked to repeat (loops other than 0); not in the dump.
  const std::map<std::string, int>& loopingPlayCounts() const { return loopingPlays_; }
  int stopAllCount() const { return stops_; }
  // Chunks loaded from files and not yet freed, by every Audio together.
  static int liveChunks();

 private:
  void loadChunk(Sound& s);

  std::string dir_;
  std::unique_ptr<AudioDevice> device_;
  double master_ = 1, channel_ = 1;
  std::map<std::string, int> plays_, loopingPlays_;
  std::vector<std::weak_ptr<Sound>> loaded_;
  int stops_ = 0;
};

}  // namespace eng
