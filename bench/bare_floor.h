// The drawing floor: a recorded frame drawn the way a plain SDL game would draw
// it. Textures come from IMG_LoadTexture with the renderer's linear filtering hint,
// so images without an alpha channel keep SDL's default of no blending; upright
// sprites go through SDL_RenderCopyF, turned ones through SDL_RenderCopyExF or, on
// renderers where that is slower, SDL_RenderGeometry; fills through
// SDL_RenderFillRectF.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/fonts.h"
#include "engine/renderer.h"

namespace bench_floor {

class BareFloor {
 public:
  // turnedByCopyEx: turned sprites by SDL_RenderCopyExF rather than geometry.
  BareFloor(SDL_Renderer* sdl, std::string imagesDir, bool turnedByCopyEx)
      : sdl_(sdl), dir_(std::move(imagesDir)), copyEx_(turnedByCopyEx) {}
  ~BareFloor() {
    for (auto& [k, t] : images_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t);
  }
  BareFloor(const BareFloor&) = delete;
  BareFloor& operator=(const BareFloor&) = delete;

  // Loads the images a frame needs without drawing anything, as a game loads
  // its pictures up front; text is rendered when first drawn, as a game must.
  void preload(const eng::DrawList& frame) {
    for (const eng::DrawCall& c : frame)
      if (c.kind == eng::DrawCall::Kind::Image) image(c.image);
  }

  void draw(const eng::DrawList& frame) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const eng::DrawCall& c : frame) {
      switch (c.kind) {
        case eng::DrawCall::Kind::Image:
          sprite(image(c.image), c);
          break;
        case eng::DrawCall::Kind::Text:
          sprite(text(c), c);
          break;
        case eng::DrawCall::Kind::Fill:
          fill(c);
          break;
        case eng::DrawCall::Kind::Fan:
          fan(c);
          break;
      }
    }
  }

 private:
  static SDL_BlendMode mode(eng::BlendMode b) {
    return b == eng::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  }
  static bool upright(const eng::DrawCall& c) {
    const auto& p = c.points;
    return p[0].y == p[1].y && p[0].x == p[3].x;
  }

  SDL_Texture* image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* t = IMG_LoadTexture(sdl_, (dir_ + "/" + file).c_str());
    return images_[file] = t;
  }

  SDL_Texture* text(const eng::DrawCall& c) {
    auto key = std::make_tuple(c.font, c.fontPixels, c.text, c.ink.r, c.ink.g, c.ink.b);
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (TTF_Font* f = fonts_.open(c.font, c.fontPixels))
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, c.text.c_str(), c.ink)) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        t = SDL_CreateTextureFromSurface(sdl_, s);
        SDL_FreeSurface(s);
      }
    return texts_[key] = t;
  }

  void sprite(SDL_Texture* t, const eng::DrawCall& c) {
    if (!t) return;
    SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(t, c.color.a);
    // An image without alpha drawn at full opacity keeps its default: no blending.
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    bool plainCopy =
        c.blend == eng::BlendMode::Normal && c.color.a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format);
    SDL_SetTextureBlendMode(t, plainCopy ? SDL_BLENDMODE_NONE : mode(c.blend));
    const auto& p = c.points;
    if (upright(c)) {
      SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::abs(p[1].x - p[0].x),
                    std::abs(p[3].y - p[0].y)};
      int flip = (p[1].x < p[0].x ? SDL_FLIP_HORIZONTAL : 0) | (p[3].y < p[0].y ? SDL_FLIP_VERTICAL : 0);
      if (flip)
        SDL_RenderCopyExF(sdl_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopyF(sdl_, t, nullptr, &dst);
      return;
    }
    if (copyEx_) {
      float w = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y),
            h = std::hypot(p[3].x - p[0].x, p[3].y - p[0].y);
      float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
      double angle = std::atan2(p[1].y - p[0].y, p[1].x - p[0].x) * 180 / M_PI;
      // Mirrored: the texture's y axis turns the other way round from its x axis.
      float cross = (p[1].x - p[0].x) * (p[3].y - p[0].y) - (p[1].y - p[0].y) * (p[3].x - p[0].x);
      SDL_RendererFlip flip = cross < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
      SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
      SDL_RenderCopyExF(sdl_, t, nullptr, &dst, angle, nullptr, flip);
      return;
    }
    quad(t, c);
  }

  void quad(SDL_Texture* t, const eng::DrawCall& c) {
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{c.points[i], c.color, uv[i]};
    if (!t) SDL_SetRenderDrawBlendMode(sdl_, mode(c.blend));
    SDL_RenderGeometry(sdl_, t, v, 4, idx, 6);
  }

  void fill(const eng::DrawCall& c) {
    if (!upright(c)) return quad(nullptr, c);
    const auto& p = c.points;
    SDL_FRect r{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::abs(p[1].x - p[0].x),
                std::abs(p[3].y - p[0].y)};
    SDL_SetRenderDrawBlendMode(sdl_, mode(c.blend));
    SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectF(sdl_, &r);
  }

  void fan(const eng::DrawCall& c) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    int n = static_cast<int>(c.points.size()) - 1;
    for (const SDL_FPoint& p : c.points) v.push_back(SDL_Vertex{p, c.color, {0, 0}});
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_SetRenderDrawBlendMode(sdl_, mode(c.blend));
    SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
  }

  SDL_Renderer* sdl_;
  std::string dir_;
  bool copyEx_;
  eng::Fonts fonts_;
  std::map<std::string, SDL_Texture*> images_;
  std::map<std::tuple<std::string, int, std::string, Uint8, Uint8, Uint8>, SDL_Texture*> texts_;
};

}  // namespace bench_floor
