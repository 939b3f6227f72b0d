// Decoding is IMG_Load on each worker; SDL keeps its error text per thread, so a
// failure's reason travels with the slot.
#include "image_preload.h"

#include <SDL_image.h>

#include <algorithm>
#include <set>

#include "engine.h"

namespace eng {

ImagePreload::ImagePreload(const std::vector<std::string>& paths, unsigned threads) {
  for (const std::string& p : paths) {
    if (byPath_.count(p)) continue;
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->path = p;
    byPath_[p] = slots_.back().get();
  }
  if (slots_.empty()) return;
  // Started here, so that the workers do not race to load the PNG decoder.
  IMG_Init(IMG_INIT_PNG);
  // SDL's own threads: SDL frees the error text each one keeps when it ends. When
  // fewer start (or none), take() decodes what no worker got to.
  size_t n = std::min<size_t>(threads, slots_.size());
  while (workers_.size() < n) {
    SDL_Thread* t = SDL_CreateThread(
        [](void* self) {
          static_cast<ImagePreload*>(self)->work();
          return 0;
        },
        "image decode", this);
    if (!t) break;
    workers_.push_back(t);
  }
}

ImagePreload::~ImagePreload() {
  stop_ = true;
  for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
  for (auto& s : slots_)
    if (!s->taken) SDL_FreeSurface(s->surface);
}

void ImagePreload::work() {
  for (size_t i = 0; !stop_ && (i = next_++) < slots_.size();)
    if (!slots_[i]->claimed.exchange(true)) decode(*slots_[i]);
}

void ImagePreload::decode(Slot& slot) {
  SDL_Surface* s = IMG_Load(slot.path.c_str());
  std::string error = s ? "" : IMG_GetError();
  // SDL's renderers all turn a 24-bit picture into an RGB888 texture, and that
  // widening costs more than the upload: done here, the texture takes the pixels as
  // they are.
  if (s && s->format->BytesPerPixel == 3 && !s->format->palette && !SDL_HasColorKey(s)) {
    if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0)) {
      SDL_FreeSurface(s);
      s = wide;
    }
  }
  {
    std::lock_guard lock(mutex_);
    slot.surface = s;
    slot.error = std::move(error);
    slot.done = true;
  }
  decoded_.notify_all();
}

bool ImagePreload::take(const std::string& path, SDL_Surface*& surface, std::string& error, bool wait) {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return false;
  Slot& slot = *it->second;
  if (!wait && !slot.claimed) return false;
  if (!slot.claimed.exchange(true)) decode(slot);
  std::unique_lock lock(mutex_);
  if (!wait && !slot.done) return false;
  decoded_.wait(lock, [&] { return slot.done; });
  if (slot.taken) return false;
  slot.taken = true;
  surface = slot.surface;
  error = slot.error;
  return true;
}

namespace {

// Mirrors what the renderer skips: hidden or fully transparent subtrees.
void collectImages(const DisplayObject& obj, Engine& engine, std::set<std::string>& seen,
                   std::vector<std::string>& out) {
  if (!obj.visible || obj.alpha <= 0) return;
  if (auto* g = dynamic_cast<const Group*>(&obj)) {
    for (const auto& c : g->children()) collectImages(*c, engine, seen, out);
  } else if (auto* img = dynamic_cast<const Image*>(&obj)) {
    if (seen.insert(img->file).second) out.push_back(engine.imagePath(img->file));
  }
}

}  // namespace

std::vector<std::string> imagesToDraw(Engine& engine) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  collectImages(engine.stage(), engine, seen, out);
  collectImages(engine.overlay(), engine, seen, out);
  return out;
}

}  // namespace eng
