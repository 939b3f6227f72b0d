// The drawing floor: a picture (images by file with their on-screen rectangle and
// angle, filled rectangles and discs, text) drawn the way a plain SDL game draws
// its sprites: SDL_RenderCopyExF for images and text (SDL_ttf textures cached by
// string), SDL_RenderFillRectF for upright rectangles and geometry for turned ones
// and discs. SDL alone: the plain start-up program draws with it too.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace bench_floor {

constexpr double kPi = 3.14159265358979323846;

struct Item {
  enum class Kind { Image, Rect, Disc, Text };
  Kind kind = Kind::Rect;
  std::string name;  // the image file, or the text's font file
  std::string text;
  int fontPixels = 0;
  SDL_FRect dst{};  // upright rectangle on screen, turned by `angle` about its centre
  double angle = 0;
  bool mirrored = false;
  SDL_Color color{};  // tint or fill, with the opacity it is drawn at
  bool additive = false;
};

class PictureFloor {
 public:
  PictureFloor(SDL_Renderer* sdl, std::string imagesDir) : sdl_(sdl), dir_(std::move(imagesDir)) {
    if (!TTF_WasInit()) TTF_Init();
  }
  ~PictureFloor() {
    for (auto& [k, t] : images_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  }
  PictureFloor(const PictureFloor&) = delete;
  PictureFloor& operator=(const PictureFloor&) = delete;

  // Loads the pictures up front, as a game does; text is made when first drawn.
  void preload(const std::vector<Item>& items) {
    for (const Item& it : items)
      if (it.kind == Item::Kind::Image) image(it.name);
  }

  // Turned sprites go through SDL_RenderCopyExF or through SDL_RenderGeometry,
  // whichever this renderer does faster: the first picture that has any is drawn
  // both ways a few times to see (call it outside the timing).
  void settle(const std::vector<Item>& items) {
    if (settled_ || std::none_of(items.begin(), items.end(), [](const Item& it) {
          return it.kind != Item::Kind::Rect && it.kind != Item::Kind::Disc && (it.angle != 0 || it.mirrored);
        }))
      return;
    double ms[2] = {0, 0};
    for (int round = 0; round < 6; ++round) {
      byGeometry_ = round % 2 == 1;
      Uint64 t0 = SDL_GetPerformanceCounter();
      draw(items);
      SDL_RenderFlush(sdl_);
      ms[round % 2] += static_cast<double>(SDL_GetPerformanceCounter() - t0);
    }
    byGeometry_ = ms[1] < ms[0];
    settled_ = true;
  }
  const char* turning() const {
    return !settled_ ? "not needed yet" : byGeometry_ ? "geometry" : "RenderCopyEx";
  }

  void draw(const std::vector<Item>& items) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const Item& it : items) {
      switch (it.kind) {
        case Item::Kind::Image:
          copy(image(it.name), it, it.dst);
          break;
        case Item::Kind::Text:
          textAt(it);
          break;
        case Item::Kind::Rect:
          rect(it);
          break;
        case Item::Kind::Disc:
          disc(it);
          break;
      }
    }
  }

 private:
  SDL_BlendMode mode(const Item& it, bool textureHasAlpha) const {
    if (it.additive) return SDL_BLENDMODE_ADD;
    return textureHasAlpha || it.color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  }

  SDL_Texture* image(const std::string& file) {
    auto [it, fresh] = images_.try_emplace(file, nullptr);
    if (fresh) {
      it->second = IMG_LoadTexture(sdl_, (dir_ + "/" + file).c_str());
      if (it->second) SDL_SetTextureScaleMode(it->second, SDL_ScaleModeLinear);
    }
    return it->second;
  }

  void copy(SDL_Texture* t, const Item& it, const SDL_FRect& dst) {
    if (!t) return;
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    SDL_SetTextureBlendMode(t, mode(it, SDL_ISPIXELFORMAT_ALPHA(format)));
    SDL_SetTextureAlphaMod(t, it.color.a);
    if (it.kind == Item::Kind::Image) SDL_SetTextureColorMod(t, it.color.r, it.color.g, it.color.b);
    if (it.angle == 0 && !it.mirrored)
      SDL_RenderCopyF(sdl_, t, nullptr, &dst);
    else if (byGeometry_)
      turnedQuad(t, it, dst);
    else
      SDL_RenderCopyExF(sdl_, t, nullptr, &dst, it.angle, nullptr,
                        it.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }

  // The corners of dst turned by angle degrees about its centre, clockwise from
  // the top left.
  static void corners(const SDL_FRect& dst, double angle, SDL_FPoint out[4]) {
    double r = angle * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0, hw = dst.w / 2.0, hh = dst.h / 2.0;
    const double c[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i)
      out[i] = {static_cast<float>(cx + c[i][0] * cs - c[i][1] * sn),
                static_cast<float>(cy + c[i][0] * sn + c[i][1] * cs)};
  }

  void turnedQuad(SDL_Texture* t, const Item& it, const SDL_FRect& dst) {
    SDL_FPoint p[4];
    corners(dst, it.angle, p);
    float top = it.mirrored ? 1.0f : 0.0f, bottom = 1 - top;
    SDL_Color c = it.kind == Item::Kind::Image ? it.color : SDL_Color{255, 255, 255, it.color.a};
    SDL_Vertex v[4] = {
        {p[0], c, {0, top}}, {p[1], c, {1, top}}, {p[2], c, {1, bottom}}, {p[3], c, {0, bottom}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, t, v, 4, idx, 6);
  }

  // Text at its texture's own size, centred on where the label sits.
  void textAt(const Item& it) {
    auto key = std::make_tuple(it.name, it.fontPixels, it.text, it.color.r, it.color.g, it.color.b);
    auto [slot, fresh] = texts_.try_emplace(key, nullptr);
    if (fresh)
      if (TTF_Font* f = font(it.name, it.fontPixels))
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended(f, it.text.c_str(), {it.color.r, it.color.g, it.color.b, 255})) {
          slot->second = SDL_CreateTextureFromSurface(sdl_, s);
          SDL_FreeSurface(s);
        }
    SDL_Texture* t = slot->second;
    if (!t) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_FRect dst{it.dst.x + (it.dst.w - static_cast<float>(w)) / 2,
                  it.dst.y + (it.dst.h - static_cast<float>(h)) / 2, static_cast<float>(w),
                  static_cast<float>(h)};
    copy(t, it, dst);
  }

  TTF_Font* font(const std::string& file, int pixels) {
    auto [it, fresh] = fonts_.try_emplace({file, pixels}, nullptr);
    if (fresh) it->second = TTF_OpenFont(file.c_str(), pixels);
    return it->second;
  }

  void shapeColour(const Item& it) {
    SDL_SetRenderDrawBlendMode(sdl_, mode(it, false));
    SDL_SetRenderDrawColor(sdl_, it.color.r, it.color.g, it.color.b, it.color.a);
  }

  void rect(const Item& it) {
    if (it.angle == 0 || std::abs(it.angle) == 180) {
      shapeColour(it);
      SDL_RenderFillRectF(sdl_, &it.dst);
      return;
    }
    // Turned: two triangles.
    SDL_FPoint p[4];
    corners(it.dst, it.angle, p);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{p[i], it.color, {0, 0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    shapeColour(it);
    SDL_RenderGeometry(sdl_, nullptr, v, 4, idx, 6);
  }

  // A disc as a triangle fan, one rim point for every 4 pixels of rim.
  void disc(const Item& it) {
    float cx = it.dst.x + it.dst.w / 2, cy = it.dst.y + it.dst.h / 2, r = it.dst.w / 2;
    int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * r / 4)), 12, 256);
    verts_.assign(1, SDL_Vertex{{cx, cy}, it.color, {0, 0}});
    idx_.clear();
    for (int i = 0; i < n; ++i) {
      double t = 2 * kPi * i / n;
      verts_.push_back(
          SDL_Vertex{{cx + r * static_cast<float>(std::cos(t)), cy + r * static_cast<float>(std::sin(t))},
                     it.color,
                     {0, 0}});
      idx_.insert(idx_.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    SDL_SetRenderDrawBlendMode(sdl_, mode(it, false));
    SDL_RenderGeometry(sdl_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
  }

  SDL_Renderer* sdl_;
  std::string dir_;
  std::map<std::string, SDL_Texture*> images_;
  std::map<std::tuple<std::string, int, std::string, Uint8, Uint8, Uint8>, SDL_Texture*> texts_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  bool byGeometry_ = false, settled_ = false;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
};

}  // namespace bench_floor
