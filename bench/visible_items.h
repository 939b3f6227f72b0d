// What a frame of the engine shows, as the list of things a plain SDL game would
// keep for the same picture (picture_floor.h): the stage and overlay, bottom first,
// without what is hidden, fully transparent or wholly outside the window.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "picture_floor.h"

namespace bench_floor {

namespace detail {

inline Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 255.0))); }

inline void collect(eng::Fonts& fonts, const eng::DisplayObject& o, const eng::Affine& parent, double alpha,
                    int w, int h, std::vector<Item>& out) {
  if (!o.visible) return;
  alpha *= std::clamp(o.alpha, 0.0, 1.0);
  if (alpha <= 0) return;
  eng::Affine m = parent * o.localTransform();
  if (auto* g = dynamic_cast<const eng::Group*>(&o)) {
    for (const auto& c : g->children()) collect(fonts, *c, m, alpha, w, h, out);
    return;
  }
  eng::Bounds local = o.localBounds();
  if (local.empty()) return;
  eng::Bounds screen = m.mapBounds(local);
  if (screen.xMax <= 0 || screen.yMax <= 0 || screen.xMin >= w || screen.yMin >= h) return;
  Item it;
  it.additive = o.blend == eng::BlendMode::Add;
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  double lw = (local.xMax - local.xMin) * sx, lh = (local.yMax - local.yMin) * sy;
  eng::Vec2 c = m.apply({(local.xMin + local.xMax) / 2, (local.yMin + local.yMax) / 2});
  it.angle = std::atan2(m.b, m.a) * 180 / kPi;
  it.mirrored = m.a * m.d - m.b * m.c < 0;
  if (auto* img = dynamic_cast<const eng::Image*>(&o)) {
    it.kind = Item::Kind::Image;
    it.name = img->file;
    it.color = {img->tint.r, img->tint.g, img->tint.b, byte(img->tint.a * alpha)};
  } else if (auto* r = dynamic_cast<const eng::RectShape*>(&o)) {
    if (!r->hasFill) return;
    it.color = {r->fill.r, r->fill.g, r->fill.b, byte(r->fill.a * alpha)};
  } else if (auto* d = dynamic_cast<const eng::CircleShape*>(&o)) {
    if (!d->hasFill) return;
    it.kind = Item::Kind::Disc;
    it.color = {d->fill.r, d->fill.g, d->fill.b, byte(d->fill.a * alpha)};
  } else if (auto* t = dynamic_cast<const eng::Text*>(&o)) {
    if (t->text().empty()) return;
    it.kind = Item::Kind::Text;
    it.name = fonts.resolve(t->font()).file;
    it.text = t->text();
    it.fontPixels = static_cast<int>(std::lround(t->fontSize() * std::max(sx, sy)));
    if (it.fontPixels < 1) return;
    it.color = {t->color.r, t->color.g, t->color.b, byte(t->color.a * alpha)};
  } else {
    return;
  }
  it.dst = {static_cast<float>(c.x - lw / 2), static_cast<float>(c.y - lh / 2), static_cast<float>(lw),
            static_cast<float>(lh)};
  out.push_back(std::move(it));
}

}  // namespace detail

// What the engine's stage and overlay show in a window of its content's pixel size,
// bottom first.
inline std::vector<Item> visibleItems(eng::Engine& e) {
  std::vector<Item> out;
  int w = e.content().pixelWidth, h = e.content().pixelHeight;
  eng::Affine screen = e.content().pixelTransform();
  detail::collect(e.fonts(), e.stage(), screen, 1, w, h, out);
  detail::collect(e.fonts(), e.overlay(), screen, 1, w, h, out);
  return out;
}

}  // namespace bench_floor
