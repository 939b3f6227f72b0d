// Draws the engine's stage, then its overlay, onto an SDL renderer.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "display.h"
#include "listeners.h"

namespace eng {

class Engine;
class ImagePreload;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One thing drawn in a frame, in screen pixels: what a program drawing the same
// picture with plain SDL calls would have to draw.
struct DrawCall {
  enum class Kind { Image, Text, Fill, Fan };
  Kind kind = Kind::Fill;
  std::string image;  // Image: the file name
  std::string font;   // Text: the font, its pixel size, the string and its ink
  int fontPixels = 0;
  std::string text;
  SDL_Color ink{};
  SDL_Color color{};  // the fill, or the texture's modulation; alpha included
  BlendMode blend = BlendMode::Normal;
  // A quad: where the texture's top-left, top-right, bottom-right and bottom-left
  // corners land. A fan (a disc): its centre, then the rim.
  std::vector<SDL_FPoint> points;
};
using DrawList = std::vector<DrawCall>;

// True when a shape lying within these pixel bounds lights no pixel of the seen
// part of a target (the whole target, or the clip rectangle it draws through): it
// ends on an edge or beyond. SDL's renderers light a pixel only when its centre is
// covered, so a shape that just touches an edge from outside lights none. A seen
// part of no size has nothing to compare with: nothing is outside it.
bool offTarget(const Bounds& pixels, const Bounds& seen);
// The seen part of a w x h target drawn without a clip.
inline Bounds wholeTarget(int w, int h) { return {0, 0, static_cast<double>(w), static_cast<double>(h)}; }

// Keeps textures for images and text; it must go before the SDL_Renderer it
// draws on (which it does not own). Image files coming soon decode in its one pool
// of workers, which the engine's quiet scope ends (background.h).
class Renderer {
 public:
  Renderer(SDL_Renderer* sdl, Engine& engine);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame: clears to black and draws stage and overlay through the letterbox
  // map; on a target of another size than the screen, the screen's picture scaled
  // to fit and centred, black bars beside it. Does not present.
  void draw();
  // Frees textures not drawn in the last `frames` frames (the game's full
  // garbage collection).
  void purgeUnused(int frames = 1);
  size_t cachedTextures() const { return images_.size() + texts_.size(); }
  // While set, every frame appends what it draws to the list (null stops). Items
  // skipped as wholly outside the target are not drawn, so not recorded.
  void recordInto(DrawList* list) { record_ = list; }
  // Whether items whose pixels all lie outside the target are skipped (the
  // default); off draws everything, to check the skip changes no pixel.
  void skipOffTarget(bool on) { skipOffTarget_ = on; }
  // Images decoded ahead of the next frame (made before this renderer could be):
  // the cache takes their surfaces instead of decoding them again, and the pool
  // becomes this renderer's. What that frame does not draw is let go of.
  void usePreloaded(std::shared_ptr<ImagePreload> images);
  // Image files that will be drawn soon: decoded on worker threads from now on,
  // made into textures by the frames drawn meanwhile, and kept through purges
  // until first drawn (or until the next call, unless the next list has them too).
  // Files already cached are skipped. Files of the last call that this one does
  // not list are let go of without waiting for a worker.
  void preload(const std::vector<std::string>& files);
  // Ends the decoding workers once each has finished its file (before something
  // that may fork, which no other thread of ours may overlap). Nothing is lost:
  // what is queued decodes when threads are allowed again, or when it is drawn.
  void endDecodeThreads();
  // The decoding workers running now.
  size_t decodeThreads() const;

 private:
  struct Cached {
    TexturePtr texture;  // null for an image that could not be loaded
    long lastUsed = 0;
    bool opaque = false;   // every texel fully opaque
    bool awaited = false;  // preloaded and not drawn yet: no purge drops it
  };
  struct Tex {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };
  using TextKey = std::tuple<std::string, int, std::string, unsigned>;

  void drawNode(const DisplayObject& obj, const Affine& parent, double alpha);
  void drawImage(const Image& img, const Affine& m, double alpha);
  void drawRect(const RectShape& r, const Affine& m, double alpha);
  void drawCircle(const CircleShape& c, const Affine& m, double alpha);
  void drawText(const Text& t, const Affine& m, double alpha);
  // True when a shape whose pixel bounds are these cannot touch the target.
  bool offTarget(const Bounds& pixels) const;
  void drawQuad(const Bounds& local, const Affine& m, SDL_Color color, Tex tex, BlendMode blend,
                DrawCall* call = nullptr);
  // Makes the texture of a loaded surface, which it frees.
  Cached cache(SDL_Surface* s);
  // The cache entry of an image file from its decoded surface; a null surface is a
  // failed load, told once with `error` as the reason.
  Cached loadedImage(const std::string& file, SDL_Surface* s, const std::string& error);
  // Turns the preloaded files decoded by now into textures.
  void adoptDecoded();
  std::shared_ptr<ImagePreload>& pool();
  // The engine's word on whether the pool may start workers now.
  std::function<bool()> threadsAllowed() const;
  Tex imageTexture(const std::string& file);
  Tex textTexture(const Text& t, int pixelSize);

  SDL_Renderer* sdl_;
  Engine& engine_;
  long frame_ = 0;
  DrawList* record_ = nullptr;
  bool skipOffTarget_ = true;
  int targetW_ = 0, targetH_ = 0;  // the target's pixels, read each frame
  Bounds seen_;                    // what of them this frame lights: all, or the clip
  std::shared_ptr<ImagePreload> pool_;
  bool handedOver_ = false;        // the pool came with images for the next frame alone
  std::vector<std::string> soon_;  // files of preload() not made into textures yet
  ListenerHandle quiet_;           // the engine's quiet scope, ending the workers
  std::map<std::string, Cached> images_;
  std::map<TextKey, Cached> texts_;
};

}  // namespace eng
