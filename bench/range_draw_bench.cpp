// Setup 1's play (a shot every 100 ms) drawn every frame to a 1024 x 600 surface by
// SDL's software renderer, against the same textured quads drawn with bare SDL calls.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>

#include "engine/fonts.h"
#include "engine/renderer.h"
#include "range_bench_common.h"

namespace {

using namespace range_bench;

struct Quad {
  SDL_Texture* texture = nullptr;  // null: a plain fill
  SDL_Vertex v[4];
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

Uint8 channel(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }

// What the engine's renderer would draw this frame, as quads with bare textures.
class QuadList {
 public:
  QuadList(SDL_Renderer* sdl, eng::Engine& e) : sdl_(sdl), e_(e) {}
  ~QuadList() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
  }

  const std::vector<Quad>& collect() {
    quads_.clear();
    walk(e_.stage(), e_.content().pixelTransform(), 1);
    return quads_;
  }

 private:
  void walk(const eng::DisplayObject& o, const eng::Affine& parent, double alpha) {
    if (!o.visible) return;
    alpha *= std::clamp(o.alpha, 0.0, 1.0);
    if (alpha <= 0) return;
    eng::Affine m = parent * o.localTransform();
    SDL_BlendMode blend = o.blend == eng::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (auto* g = dynamic_cast<const eng::Group*>(&o)) {
      for (auto& c : g->children()) walk(*c, m, alpha);
    } else if (auto* img = dynamic_cast<const eng::Image*>(&o)) {
      add(texture(img->file), img->localBounds(), m,
          SDL_Color{img->tint.r, img->tint.g, img->tint.b, channel(img->tint.a * alpha)}, blend);
    } else if (auto* r = dynamic_cast<const eng::RectShape*>(&o)) {
      if (r->hasFill)
        add(nullptr, r->localBounds(), m,
            SDL_Color{r->fill.r, r->fill.g, r->fill.b, channel(r->fill.a * alpha)}, blend);
    } else if (auto* t = dynamic_cast<const eng::Text*>(&o)) {
      add(text(*t), t->localBounds(), m, SDL_Color{255, 255, 255, channel(t->color.a * alpha)}, blend);
    }
  }

  void add(SDL_Texture* tex, const eng::Bounds& b, const eng::Affine& m, SDL_Color c, SDL_BlendMode blend) {
    auto vx = [&](double x, double y, float u, float v) {
      eng::Vec2 p = m.apply({x, y});
      return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
    };
    Quad q;
    q.texture = tex;
    q.blend = blend;
    q.v[0] = vx(b.xMin, b.yMin, 0, 0);
    q.v[1] = vx(b.xMax, b.yMin, 1, 0);
    q.v[2] = vx(b.xMax, b.yMax, 1, 1);
    q.v[3] = vx(b.xMin, b.yMax, 0, 1);
    quads_.push_back(q);
  }

  SDL_Texture* texture(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(sdl_, e_.imagePath(file).c_str());
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return textures_[file] = t;
  }

  SDL_Texture* text(const eng::Text& t) {
    std::string key = "text:" + t.font() + ":" + std::to_string(t.fontSize()) + ":" + t.text();
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (TTF_Font* f = eng::openFont(t.font(), static_cast<int>(t.fontSize())))
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, t.text().c_str(), SDL_Color{255, 255, 255, 255})) {
        tex = SDL_CreateTextureFromSurface(sdl_, s);
        SDL_FreeSurface(s);
      }
    return textures_[key] = tex;
  }

  SDL_Renderer* sdl_;
  eng::Engine& e_;
  std::map<std::string, SDL_Texture*> textures_;
  std::vector<Quad> quads_;
};

// The same calls the engine's renderer makes for each quad, and nothing else.
void drawBare(SDL_Renderer* sdl, const std::vector<Quad>& quads) {
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  for (const Quad& q : quads) {
    SDL_SetRenderDrawBlendMode(sdl, q.blend);
    if (!q.texture && q.v[0].position.y == q.v[1].position.y) {
      SDL_FRect r{
          std::min(q.v[0].position.x, q.v[2].position.x), std::min(q.v[0].position.y, q.v[2].position.y),
          std::abs(q.v[2].position.x - q.v[0].position.x), std::abs(q.v[2].position.y - q.v[0].position.y)};
      SDL_SetRenderDrawColor(sdl, q.v[0].color.r, q.v[0].color.g, q.v[0].color.b, q.v[0].color.a);
      SDL_RenderFillRectF(sdl, &r);
      continue;
    }
    if (q.texture) SDL_SetTextureBlendMode(q.texture, q.blend);
    SDL_RenderGeometry(sdl, q.texture, q.v, 4, idx, 6);
  }
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  World w;
  eng::Engine& e = w.engine;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sdl) {
    std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<double> engineMs, bareMs;
  size_t quadsTotal = 0, frames = 0;
  {
    eng::Renderer renderer(sdl, e);
    QuadList quads(sdl, e);
    e.scenes().go(setup1(), eng::Transition::None);
    renderer.draw();  // both caches warm before timing
    drawBare(sdl, quads.collect());
    ShotScript script(e.now());
    constexpr double kPlayMs = 20000;
    while (e.now() < kPlayMs) {
      script.before(e);
      e.runFrame();
      auto t0 = Clock::now();
      renderer.draw();
      SDL_RenderFlush(sdl);
      engineMs.push_back(msSince(t0));
      const auto& q = quads.collect();
      auto t1 = Clock::now();
      drawBare(sdl, q);
      SDL_RenderFlush(sdl);
      bareMs.push_back(msSince(t1));
      quadsTotal += q.size();
      ++frames;
    }
  }
  double e50 = percentile(engineMs, 50), e99 = percentile(engineMs, 99);
  double b50 = percentile(bareMs, 50), b99 = percentile(bareMs, 99);
  std::printf(
      "range draw: Setup 1, a shot every 100 ms, %zu frames at 1024 x 600, SDL software renderer,\n"
      "  %.0f quads per frame on average\n",
      frames, static_cast<double>(quadsTotal) / static_cast<double>(frames));
  std::printf("  engine renderer   p50 %.3f ms  p99 %.3f ms\n", e50, e99);
  std::printf("  bare SDL quads    p50 %.3f ms  p99 %.3f ms\n", b50, b99);
  std::printf("  ratio p99: %.2f (target <= 1.3), p50: %.2f\n", e99 / b99, e50 / b50);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
