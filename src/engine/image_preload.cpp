// Decoding is IMG_Load on each worker; SDL keeps its error text per thread, so a
// failure's reason travels with the slot. The workers run C++ inside an SDL thread
// callback: nothing may leave it, so every failure becomes a failed decode.
#include "image_preload.h"

#include <SDL_image.h>

#include <algorithm>
#include <set>

#include "engine.h"
#include "log.h"
#include "renderer.h"

namespace eng {

SDL_Surface* decodeImageFile(const std::string& path, std::string& error) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    error = IMG_GetError();
    return nullptr;
  }
  // SDL's renderers all turn a 24-bit picture into an RGB888 texture, and that
  // widening costs more than the upload: done here, the texture takes the pixels as
  // they are.
  if (s->format->BytesPerPixel == 3 && !s->format->palette && !SDL_HasColorKey(s)) {
    if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0)) {
      SDL_FreeSurface(s);
      s = wide;
    }
  }
  return s;
}

ImagePreload::ImagePreload(Options options) : options_(std::move(options)) {
  if (!options_.decode) options_.decode = decodeImageFile;
  if (!options_.makeThread)
    options_.makeThread = [](SDL_ThreadFunction fn, const char* name, void* data) {
      return SDL_CreateThread(fn, name, data);
    };
}

ImagePreload::ImagePreload(const std::vector<std::string>& paths, unsigned threads)
    : ImagePreload(Options{threads, {}, {}, {}}) {
  add(paths);
}

ImagePreload::~ImagePreload() {
  endThreads();
  for (auto& [path, slot] : slots_) SDL_FreeSurface(slot.surface);
}

void ImagePreload::add(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    for (const std::string& p : paths) {
      auto [it, fresh] = slots_.try_emplace(p);
      it->second.dropped = false;
      if (fresh) queue_.push_back(p);
    }
  }
  wake_.notify_all();
  threadFailed_ = false;
  resume();
}

void ImagePreload::keepOnly(const std::vector<std::string>& paths) {
  std::set<std::string> keep(paths.begin(), paths.end());
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [&](const std::string& p) { return !keep.count(p); });
  for (auto it = slots_.begin(); it != slots_.end();) {
    Slot& slot = it->second;
    if (keep.count(it->first)) {
      ++it;
    } else if (slot.state == State::Decoding) {
      slot.dropped = true;  // its worker frees it
      ++it;
    } else {
      SDL_FreeSurface(slot.surface);
      it = slots_.erase(it);
    }
  }
}

bool ImagePreload::take(const std::string& path, SDL_Surface*& surface, std::string& error, bool wait) {
  std::unique_lock lock(mutex_);
  auto it = slots_.find(path);
  if (it == slots_.end() || it->second.dropped) return false;
  Slot& slot = it->second;
  if (slot.state != State::Done && !wait) return false;
  if (slot.state == State::Queued) {
    slot.state = State::Decoding;
    std::erase(queue_, path);
    lock.unlock();
    std::string why;
    SDL_Surface* s = decodeCaught(path, why);
    lock.lock();
    store(path, s, std::move(why));
  }
  // Only this thread lets go of slots, so the one waited for stays.
  decoded_.wait(lock, [&] { return slot.state == State::Done; });
  surface = slot.surface;
  error = std::move(slot.error);
  slots_.erase(it);
  return true;
}

void ImagePreload::endThreads() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
  workers_.clear();
  std::lock_guard lock(mutex_);
  stop_ = false;
}

void ImagePreload::resume() {
  if (threadFailed_ || (options_.threadsAllowed && !options_.threadsAllowed())) return;
  size_t queued = 0;
  {
    std::lock_guard lock(mutex_);
    queued = queue_.size();
  }
  size_t want = std::min<size_t>(options_.threads, queued);
  if (workers_.size() >= want) return;
  // Started here, so that the workers do not race to load the PNG decoder.
  if (!startedImg_) IMG_Init(IMG_INIT_PNG);
  startedImg_ = true;
  while (workers_.size() < want) {
    SDL_ClearError();
    SDL_Thread* t = options_.makeThread(&ImagePreload::threadMain, "image decode", this);
    if (!t) {
      // What no worker decodes, take() decodes when the image is drawn.
      threadFailed_ = true;
      if (!toldNoThread_) {
        const char* why = SDL_GetError();
        console().line(std::string("image: no thread to decode on (") + (why && *why ? why : "unknown") +
                       "): images decode as they are drawn");
      }
      toldNoThread_ = true;
      return;
    }
    workers_.push_back(t);
  }
}

int ImagePreload::threadMain(void* self) {
  auto* pool = static_cast<ImagePreload*>(self);
  std::string current;
  try {
    pool->work(current);
  } catch (...) {
    // The worker is gone; a file it was on must not leave take() waiting.
    try {
      std::lock_guard lock(pool->mutex_);
      auto it = pool->slots_.find(current);
      if (!current.empty() && it != pool->slots_.end() && it->second.state == State::Decoding)
        pool->store(current, nullptr, "its decoding thread failed");
    } catch (...) {
    }
    pool->decoded_.notify_all();
  }
  return 0;
}

void ImagePreload::work(std::string& current) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    current = std::move(queue_.front());
    queue_.pop_front();
    auto it = slots_.find(current);
    if (it == slots_.end() || it->second.state != State::Queued) continue;
    it->second.state = State::Decoding;
    lock.unlock();
    std::string why;
    SDL_Surface* s = decodeCaught(current, why);
    lock.lock();
    store(current, s, std::move(why));
    current.clear();
    decoded_.notify_all();
  }
}

SDL_Surface* ImagePreload::decodeCaught(const std::string& path, std::string& error) {
  try {
    SDL_Surface* s = options_.decode(path, error);
    if (!s && error.empty()) error = "it could not be decoded";
    return s;
  } catch (const std::exception& e) {
    error = std::string("its decoder failed: ") + e.what();
  } catch (...) {
    error = "its decoder failed";
  }
  return nullptr;
}

void ImagePreload::store(const std::string& path, SDL_Surface* s, std::string error) {
  auto it = slots_.find(path);
  if (it == slots_.end() || it->second.dropped) {
    SDL_FreeSurface(s);
    if (it != slots_.end()) slots_.erase(it);
    return;
  }
  it->second.surface = s;
  it->second.error = std::move(error);
  it->second.state = State::Done;
}

namespace {

// Walks the tree the way the renderer draws it, skipping what it skips.
void collectImages(const DisplayObject& obj, const Affine& parent, const Bounds& target, Engine& engine,
                   std::set<std::string>& seen, std::vector<std::string>& out) {
  if (!obj.visible || obj.alpha <= 0) return;
  Affine m = parent * obj.localTransform();
  if (auto* g = dynamic_cast<const Group*>(&obj)) {
    for (const auto& c : g->children()) collectImages(*c, m, target, engine, seen, out);
  } else if (auto* img = dynamic_cast<const Image*>(&obj)) {
    Bounds local = img->localBounds();
    if (local.empty() || offTarget(m.mapBounds(local), target)) return;
    if (seen.insert(img->file).second) out.push_back(engine.imagePath(img->file));
  }
}

}  // namespace

std::vector<std::string> imagesToDraw(Engine& engine) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  const ContentArea& area = engine.content();
  Affine screen = area.pixelTransform();
  const Bounds target = wholeTarget(area.pixelWidth, area.pixelHeight);
  collectImages(engine.stage(), screen, target, engine, seen, out);
  collectImages(engine.overlay(), screen, target, engine, seen, out);
  return out;
}

}  // namespace eng
