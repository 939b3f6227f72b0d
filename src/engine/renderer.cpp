// Display tree drawing: every object becomes textured or coloured triangles, so
// rotation and non-uniform scale through nested groups come out exact.
#include "renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine.h"
#include "fonts.h"
#include "image_preload.h"
#include "log.h"

namespace eng {

namespace {

SDL_BlendMode sdlBlend(BlendMode b) { return b == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Rounds, then clamps before narrowing, so a value outside 0 to 255 saturates instead of wrapping
// round: 127.5 becomes 128 and 300 becomes 255.
Uint8 channel(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
  return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// How many pixels one local unit along each axis spans.
double axisScale(const Affine& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// True when no pixel lets anything below show through.
bool allOpaque(SDL_Surface* s) {
  // Errs towards false: a wrong false costs speed, while a wrong true would make drawQuad copy
  // transparent texels over what lies below.
  const SDL_PixelFormat* f = s->format;
  if (SDL_HasColorKey(s)) return false;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != 255) return false;
    return true;
  }
  if (!f->Amask) return true;
  // The loop below reads whole 32-bit pixels straight from memory, so other pixel sizes and
  // surfaces that need locking count as not opaque.
  if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch in bytes, since a row may be padded beyond its w pixels.
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}

// Images an engine could not load: each is told once, by whichever of its renderers
// (the window's, a screenshot's) meets it first.
struct UnloadableImages {
  explicit UnloadableImages(Engine&) {}
  std::set<std::string> reported;
};

}  // namespace

// Takes ownership of s and frees it, so the opacity scan has to come first. A null surface gives
// an entry without a texture, which the callers store like any other; a failed load is thus not
// tried again each frame.
Renderer::Cached Renderer::cache(SDL_Surface* s) {
  Cached c;
  if (!s) return c;
  c.opaque = allOpaque(s);
  c.texture.reset(SDL_CreateTextureFromSurface(sdl_, s));
  SDL_FreeSurface(s);
  if (c.texture) SDL_SetTextureScaleMode(c.texture.get(), SDL_ScaleModeLinear);
  return c;
}

bool offTarget(const Bounds& px, const Bounds& seen) {
  if (seen.width() <= 0 || seen.height() <= 0) return false;
  return px.xMax <= seen.xMin || px.yMax <= seen.yMin || px.xMin >= seen.xMax || px.yMin >= seen.yMax;
}

Renderer::Renderer(SDL_Renderer* sdl, Engine& engine) : sdl_(sdl), engine_(engine) {
  quiet_ = engine_.background().add([this] { endDecodeThreads(); });
}

std::function<bool()> Renderer::threadsAllowed() const {
  const BackgroundWork& work = engine_.background();
  return [&work] { return work.threadsAllowed(); };
}

std::shared_ptr<ImagePreload>& Renderer::pool() {
  if (!pool_) {
    ImagePreload::Options o;
    o.threadsAllowed = threadsAllowed();
    pool_ = std::make_shared<ImagePreload>(std::move(o));
  }
  return pool_;
}

void Renderer::draw() {
  ++frame_;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  if (SDL_GetRendererOutputSize(sdl_, &targetW_, &targetH_) != 0) targetW_ = targetH_ = 0;
  const ContentArea& area = engine_.content();
  Affine screen = area.pixelTransform();
  // A target of another size than the screen (a window resized during play) shows
  // the screen's picture scaled to fit; nothing of the content beyond the screen
  // shows in the bars beside it.
  bool bars = false;
  seen_ = wholeTarget(targetW_, targetH_);
  if (targetW_ > 0 && targetH_ > 0) {
    PictureFit fit(area.pixelWidth, area.pixelHeight, targetW_, targetH_);
    screen = fit.transform() * screen;
    bars = !fit.fills(targetW_, targetH_);
    if (bars) {
      int x0 = static_cast<int>(std::lround(fit.left)), y0 = static_cast<int>(std::lround(fit.top));
      SDL_Rect clip{x0, y0, static_cast<int>(std::lround(fit.left + fit.width)) - x0,
                    static_cast<int>(std::lround(fit.top + fit.height)) - y0};
      SDL_RenderSetClipRect(sdl_, &clip);
      seen_ = {static_cast<double>(clip.x), static_cast<double>(clip.y), static_cast<double>(clip.x + clip.w),
               static_cast<double>(clip.y + clip.h)};
    }
  }
  drawNode(engine_.stage(), screen, 1);
  drawNode(engine_.overlay(), screen, 1);
  if (bars) SDL_RenderSetClipRect(sdl_, nullptr);
  adoptDecoded();
}

void Renderer::usePreloaded(std::shared_ptr<ImagePreload> images) {
  pool_ = std::move(images);
  handedOver_ = pool_ != nullptr;
  if (pool_) pool_->setThreadsAllowed(threadsAllowed());
}

void Renderer::preload(const std::vector<std::string>& files) {
  std::set<std::string> wanted(files.begin(), files.end());
  // Textures of the last list that this one has too stay awaited.
  for (auto& [file, c] : images_) c.awaited = c.awaited && wanted.count(file);
  soon_.clear();
  std::vector<std::string> paths;
  for (const std::string& file : files) {
    if (images_.count(file) || std::find(soon_.begin(), soon_.end(), file) != soon_.end()) continue;
    soon_.push_back(file);
    paths.push_back(engine_.imagePath(file));
  }
  handedOver_ = false;
  if (!pool_ && paths.empty()) return;
  pool()->keepOnly(paths);
  pool_->add(paths);
}

void Renderer::endDecodeThreads() {
  if (pool_) pool_->endThreads();
}

size_t Renderer::decodeThreads() const { return pool_ ? pool_->workers() : 0; }

void Renderer::adoptDecoded() {
  if (!pool_) return;
  pool_->resume();  // after a quiet scope, the workers start again
  std::erase_if(soon_, [this](const std::string& file) {
    if (images_.count(file)) return true;  // drawn already, from the preload
    SDL_Surface* s = nullptr;
    std::string error;
    if (!pool_->take(engine_.imagePath(file), s, error, false)) return false;
    Cached& c = images_[file] = loadedImage(file, s, error);
    c.lastUsed = frame_;
    c.awaited = true;
    return true;
  });
  if (handedOver_) {
    // Images handed over for one frame: what it did not draw goes.
    std::vector<std::string> paths;
    for (const std::string& file : soon_) paths.push_back(engine_.imagePath(file));
    pool_->keepOnly(paths);
    handedOver_ = false;
  }
}

void Renderer::purgeUnused(int frames) {
  long keepFrom = frame_ - std::max(frames, 1) + 1;
  std::erase_if(images_, [&](const auto& e) { return e.second.lastUsed < keepFrom && !e.second.awaited; });
  std::erase_if(texts_, [&](const auto& e) { return e.second.lastUsed < keepFrom; });
}

// Walks the tree depth first, so later children cover earlier ones. Opacity multiplies on the way
// down: a child at 0.5 in a group at 0.5 is drawn at 0.25. A hidden or fully transparent object
// ends the walk for its whole subtree, whose textures are then not marked as used.
void Renderer::drawNode(const DisplayObject& obj, const Affine& parent, double alpha) {
  if (!obj.visible) return;
  alpha *= std::clamp(obj.alpha, 0.0, 1.0);
  if (alpha <= 0) return;
  Affine m = parent * obj.localTransform();
  if (auto* g = dynamic_cast<const Group*>(&obj)) {
    for (const auto& c : g->children()) drawNode(*c, m, alpha);
  } else if (auto* img = dynamic_cast<const Image*>(&obj)) {
    drawImage(*img, m, alpha);
  } else if (auto* rect = dynamic_cast<const RectShape*>(&obj)) {
    drawRect(*rect, m, alpha);
  } else if (auto* circle = dynamic_cast<const CircleShape*>(&obj)) {
    drawCircle(*circle, m, alpha);
  } else if (auto* text = dynamic_cast<const Text*>(&obj)) {
    drawText(*text, m, alpha);
  }
  // Anything else draws nothing of its own.
}

void Renderer::drawImage(const Image& img, const Affine& m, double alpha) {
  // Its size is known before its pixels: an image out of sight is never decoded.
  if (offTarget(m.mapBounds(img.localBounds()))) return;
  Tex tex = imageTexture(img.file);
  SDL_Color c = tex.texture ? SDL_Color{img.tint.r, img.tint.g, img.tint.b, channel(img.tint.a * alpha)}
                            : SDL_Color{255, 0, 255, channel(255 * alpha)};
  DrawCall call;
  if (record_ && tex.texture) {
    call.kind = DrawCall::Kind::Image;
    call.image = img.file;
  }
  drawQuad(img.localBounds(), m, c, tex, img.blend, record_ ? &call : nullptr);
}

void Renderer::drawRect(const RectShape& r, const Affine& m, double alpha) {
  if (!r.hasFill) return;
  SDL_Color c{r.fill.r, r.fill.g, r.fill.b, channel(r.fill.a * alpha)};
  DrawCall call;
  drawQuad(r.localBounds(), m, c, Tex{}, r.blend, record_ ? &call : nullptr);
}

void Renderer::drawCircle(const CircleShape& circle, const Affine& m, double alpha) {
  if (!circle.hasFill || circle.radius <= 0) return;
  // The rim's points lie on the circle, so within its square's bounds.
  if (offTarget(m.mapBounds(circle.localBounds()))) return;
  SDL_Color c{circle.fill.r, circle.fill.g, circle.fill.b, channel(circle.fill.a * alpha)};
  // Enough segments that the edge looks round at the size drawn.
  double px = circle.radius * axisScale(m);
  int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * px / 4)), 12, 256);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(static_cast<size_t>(n) + 1);
  idx.reserve(static_cast<size_t>(n) * 3);
  v.push_back(vertex(m.apply({0, 0}), c, 0, 0));
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    v.push_back(vertex(m.apply({circle.radius * std::cos(t), circle.radius * std::sin(t)}), c, 0, 0));
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  }
  if (record_) {
    DrawCall call;
    call.kind = DrawCall::Kind::Fan;
    call.color = c;
    call.blend = circle.blend;
    for (const SDL_Vertex& p : v) call.points.push_back(p.position);
    record_->push_back(std::move(call));
  }
  SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(circle.blend));
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void Renderer::drawText(const Text& t, const Affine& m, double alpha) {
  if (t.text().empty() || t.fontSize() <= 0) return;
  // Rasterised at the size it covers on screen, so it stays sharp when scaled.
  double k = axisScale(m);  // pixels per local unit
  int px = static_cast<int>(std::lround(t.fontSize() * k));
  if (px < 1) return;
  Bounds box = t.localBounds();
  // The texture is made at the drawn size, so it may come out a little larger than
  // the box measured at the text's own size: a text far enough out is never
  // rasterised, and the quad itself is checked once the texture is there.
  double growX = box.width() / 2 + 2 / k, growY = box.height() / 2 + 2 / k;
  if (offTarget(m.mapBounds({box.xMin - growX, box.yMin - growY, box.xMax + growX, box.yMax + growY})))
    return;
  Tex tex = textTexture(t, std::min(px, 2000));
  if (!tex.texture) return;
  // One texel per pixel, centred on the measured box: stretching by a hair to
  // fit the box exactly would blur every edge.
  int w = 0, h = 0;
  SDL_QueryTexture(tex.texture, nullptr, nullptr, &w, &h);
  double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  double hw = w / k / 2, hh = h / k / 2;
  DrawCall call;
  if (record_) {
    call.kind = DrawCall::Kind::Text;
    call.font = t.font();
    call.fontPixels = std::min(px, 2000);
    call.text = t.text();
    call.ink = SDL_Color{t.color.r, t.color.g, t.color.b, 255};
  }
  drawQuad({cx - hw, cy - hh, cx + hw, cy + hh}, m, SDL_Color{255, 255, 255, channel(t.color.a * alpha)}, tex,
           t.blend, record_ ? &call : nullptr);
}

bool Renderer::offTarget(const Bounds& px) const { return skipOffTarget_ && eng::offTarget(px, seen_); }

void Renderer::drawQuad(const Bounds& b, const Affine& m, SDL_Color color, Tex tex, BlendMode blend,
                        DrawCall* call) {
  if (b.empty()) return;
  if (offTarget(m.mapBounds(b))) return;
  SDL_Vertex v[4] = {
      vertex(m.apply({b.xMin, b.yMin}), color, 0, 0), vertex(m.apply({b.xMax, b.yMin}), color, 1, 0),
      vertex(m.apply({b.xMax, b.yMax}), color, 1, 1), vertex(m.apply({b.xMin, b.yMax}), color, 0, 1)};
  if (call) {
    call->color = color;
    call->blend = blend;
    for (const SDL_Vertex& p : v) call->points.push_back(p.position);
    record_->push_back(std::move(*call));
  }
  SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend));
  if (!tex.texture && m.b == 0 && m.c == 0) {
    // SDL's software renderer turns an upright coloured quad into a rectangle fill
    // that drops additive blending; a plain fill keeps it.
    SDL_FRect r{std::min(v[0].position.x, v[2].position.x), std::min(v[0].position.y, v[2].position.y),
                std::abs(v[2].position.x - v[0].position.x), std::abs(v[2].position.y - v[0].position.y)};
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(sdl_, &r);
    return;
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  if (tex.texture) {
    // Opaque texels at full opacity cover what is below whether blended or not;
    // unblended, they take the renderer's plain copy instead of its slowest blitter.
    bool covers = tex.opaque && color.a == 255 && blend == BlendMode::Normal;
    SDL_SetTextureBlendMode(tex.texture, covers ? SDL_BLENDMODE_NONE : sdlBlend(blend));
  }
  SDL_RenderGeometry(sdl_, tex.texture, v, 4, idx, 6);
}

Renderer::Tex Renderer::imageTexture(const std::string& file) {
  auto it = images_.find(file);
  if (it == images_.end()) {
    std::string path = engine_.imagePath(file);
    SDL_Surface* s = nullptr;
    std::string error;
    if (!pool_ || !pool_->take(path, s, error)) {
      s = decodeImageFile(path, error);
    }
    it = images_.emplace(file, loadedImage(file, s, error)).first;
  }
  it->second.lastUsed = frame_;
  it->second.awaited = false;
  return {it->second.texture.get(), it->second.opaque};
}

Renderer::Cached Renderer::loadedImage(const std::string& file, SDL_Surface* s, const std::string& error) {
  bool decoded = s != nullptr;
  Cached c = cache(s);
  if (!c.texture && engine_.backEnd<UnloadableImages>().reported.insert(file).second)
    console().line("image: cannot load " + engine_.imagePath(file) + ": " +
                   (decoded ? IMG_GetError() : error));
  return c;
}

Renderer::Tex Renderer::textTexture(const Text& t, int pixelSize) {
  unsigned rgb = (unsigned{t.color.r} << 16) | (unsigned{t.color.g} << 8) | t.color.b;
  TextKey key{t.font(), pixelSize, t.text(), rgb};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Cached c;
    if (TTF_Font* f = engine_.fonts().open(t.font(), pixelSize)) {
      SDL_Color ink{t.color.r, t.color.g, t.color.b, 255};
      c = cache(TTF_RenderUTF8_Blended(f, t.text().c_str(), ink));
    }
    it = texts_.emplace(std::move(key), std::move(c)).first;
  }
  it->second.lastUsed = frame_;
  return {it->second.texture.get(), it->second.opaque};
}

}  // namespace eng
