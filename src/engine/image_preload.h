// Image files decoded on worker threads ahead of their first draw, so that the
// decoding overlaps what the caller does meanwhile (opening the window).
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Engine;

class ImagePreload {
 public:
  // Starts decoding the files (paths) on up to `threads` worker threads.
  explicit ImagePreload(const std::vector<std::string>& paths, unsigned threads = 4);
  // Stops the workers once their current file is done; frees what was not taken.
  ~ImagePreload();
  ImagePreload(const ImagePreload&) = delete;
  ImagePreload& operator=(const ImagePreload&) = delete;

  // Hands over the decoded surface of a path given above (the caller frees it),
  // waiting while a worker is still on it, or decoding it here when none has
  // started. A failed decode gives a null surface and IMG_GetError's text in
  // `error`. False for a path not given, or one already taken; without `wait`, also
  // for one not decoded yet (it is left to the workers).
  bool take(const std::string& path, SDL_Surface*& surface, std::string& error, bool wait = true);

 private:
  struct Slot {
    std::string path;
    std::atomic<bool> claimed{false};
    bool done = false;  // under mutex_, with what follows
    bool taken = false;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void decode(Slot& slot);
  void work();

  std::vector<std::unique_ptr<Slot>> slots_;
  std::map<std::string, Slot*> byPath_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable decoded_;
  std::vector<SDL_Thread*> workers_;  // waited for on the way out
};

// The image files the engine's stage and overlay would draw now, as paths, in
// drawing order, each once.
std::vector<std::string> imagesToDraw(Engine& engine);

}  // namespace eng
