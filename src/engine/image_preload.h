// Image files decoded on worker threads ahead of their first draw: one long-lived
// pool of workers fed from a queue, so that decoding overlaps what the caller does
// meanwhile (opening the window, the frames of a loading scene) and a new list of
// files never waits for the old one.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Engine;

// IMG_Load, with a 24-bit picture widened to the 32-bit layout every SDL renderer
// keeps such textures in. Null with IMG_GetError's text in `error` on failure.
SDL_Surface* decodeImageFile(const std::string& path, std::string& error);

// Used from one thread, its owner's (the frame loop's), besides its own workers.
class ImagePreload {
 public:
  // Decodes one file: null with the reason in `error` when it cannot. It may throw;
  // the pool takes that for a failed decode.
  using Decode = std::function<SDL_Surface*(const std::string& path, std::string& error)>;
  // Runs fn(data) on a new thread, as SDL_CreateThread does; null when none can be made.
  using MakeThread = std::function<SDL_Thread*(SDL_ThreadFunction fn, const char* name, void* data)>;

  struct Options {
    unsigned threads = 4;                  // workers at most; 0 decodes every file in take()
    Decode decode;                         // empty: decodeImageFile
    MakeThread makeThread;                 // empty: SDL_CreateThread
    std::function<bool()> threadsAllowed;  // empty: always; while false no worker starts
  };

  explicit ImagePreload(Options options);
  // Starts decoding the files (paths) on up to `threads` workers.
  explicit ImagePreload(const std::vector<std::string>& paths, unsigned threads = 4);
  // Ends the workers once their current file is done; frees what was not taken.
  ~ImagePreload();
  ImagePreload(const ImagePreload&) = delete;
  ImagePreload& operator=(const ImagePreload&) = delete;

  // Queues the paths not held yet, after those queued already, and starts workers
  // when threads are allowed. A path held already keeps its place or its picture.
  void add(const std::vector<std::string>& paths);
  // Lets go of every path not in the list, never waiting: a queued one leaves the
  // queue, a decoded one is freed, one being decoded is freed when its worker is done.
  void keepOnly(const std::vector<std::string>& paths);
  // Hands over the decoded surface of a path held here (the caller frees it),
  // waiting while a worker is still on it, or decoding it here when none has
  // started. A failed decode gives a null surface and its reason in `error`. False
  // for a path not held (never added, let go of, or taken already); without `wait`,
  // also for one not decoded yet (it is left to the workers).
  bool take(const std::string& path, SDL_Surface*& surface, std::string& error, bool wait = true);

  // Ends the workers once each has finished its current file, keeping what they
  // decoded; what is still queued waits for resume() or take().
  void endThreads();
  // Starts workers for what is queued, up to the limit, when threads are allowed.
  void resume();
  void setThreadsAllowed(std::function<bool()> allowed) { options_.threadsAllowed = std::move(allowed); }
  size_t workers() const { return workers_.size(); }

 private:
  enum class State { Queued, Decoding, Done };
  struct Slot {
    State state = State::Queued;
    bool dropped = false;  // let go of while a worker decodes it
    SDL_Surface* surface = nullptr;
    std::string error;
  };

  static int threadMain(void* self);
  void work(std::string& current);
  // Decodes on the calling thread; whatever the decoder throws becomes the error.
  SDL_Surface* decodeCaught(const std::string& path, std::string& error);
  // Under mutex_: the result of a decode of `path`.
  void store(const std::string& path, SDL_Surface* s, std::string error);

  Options options_;
  std::mutex mutex_;
  std::condition_variable wake_;     // work queued, or stop
  std::condition_variable decoded_;  // a slot is done
  std::map<std::string, Slot> slots_;
  std::deque<std::string> queue_;  // paths to decode, oldest first
  bool stop_ = false;
  // The owner's alone.
  std::vector<SDL_Thread*> workers_;
  bool startedImg_ = false;
  bool threadFailed_ = false;  // told once; tried again on the next add()
  bool toldNoThread_ = false;
};

// The image files the engine's stage and overlay would draw now, as paths, in
// drawing order, each once: not those hidden, fully transparent or wholly outside
// the content's pixels (as the renderer skips them).
std::vector<std::string> imagesToDraw(Engine& engine);

}  // namespace eng
