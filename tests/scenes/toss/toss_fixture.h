// The range test world, with short-cuts to find what
// a toss mode has thrown and to put a target in front of the gun.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles.h"
#include "engine/random.h"
#include "scenes/range/range_fixture.h"
#include "scenes/toss/toss_launcher.h"

namespace toss_test {

class TossWorld : public range_test::RangeWorld {
 public:
  explicit TossWorld(eng::EngineOptions opts = range_test::options()) : RangeWorld(std::move(opts)) {}

  int launches() { return plays("sound-release.wav"); }

  void advance(double ms) { engine.advance(ms); }
};

inline std::string fileOf(const eng::DisplayPtr& obj) {
  auto* img = dynamic_cast<const eng::Image*>(obj.get());
  return img ? img->file : std::string(obj->kind());
}

// The bullet fired last, by its tag.
inline eng::DisplayPtr newestBullet(const range::RangeScene& scene) {
  eng::DisplayPtr last;
  for (auto& c : scene.group().children())
    if (range::isBullet(*c)) last = c;
  return last;
}

// The launched object of a file thrown last, or null.
inline eng::DisplayPtr newestOf(const range::RangeScene& scene, const std::string& file) {
  auto all = range_test::imagesOf(scene.group(), file);
  return all.empty() ? nullptr : all.back();
}

// Fires one shot timed to meet a flying target. Bullet and target fall alike, so
// only the target's own velocity moves the meeting point; a shot leaves the gun at
// 1000 units per second (force 1200 for one 60 Hz step on a 0.8 kg bullet), its
// centre 6 units below the touch.
// Runs frames until target is removed (one second at most); returns where it was
// in the last frame before it went.
inline eng::Vec2 lastPlaceBeforeGone(TossWorld& w, const eng::DisplayPtr& target) {
  eng::Vec2 last{target->x, target->y};
  for (int f = 0; f < 60 && !target->removed(); ++f) {
    last = {target->x, target->y};
    w.engine.runFrame();
  }
  return last;
}

inline void fireAt(TossWorld& w, range::RangeScene& scene, const eng::DisplayPtr& target) {
  eng::Vec2 v = w.engine.physics().bodyOf(target.get()).linearVelocity();
  double bulletX = scene.gun().group()->x + range::Gun::kBulletDx + 4;
  double t = (target->x - bulletX) / (1000 - v.x);
  w.press(10, target->y + v.y * t - 6);
}

// A collision handler tried in a real toss scene: targets and bullets placed by
// hand, events handed straight to the handler.
class HandlerFixture : public ::testing::Test {
 protected:
  TossWorld w;
  range::RangeScene* scene = nullptr;
  eng::CollisionFn handler;

  eng::DisplayPtr place(const std::string& image, double left, double top) {
    auto obj = eng::newImage(w.engine, nullptr, image, left, top);
    scene->group().insert(obj);
    return obj;
  }
  eng::DisplayPtr bullet() {
    auto b = place(range::kBulletImage, 0, 0);
    b->type = "bullet";
    return b;
  }
  void hit(const eng::DisplayPtr& self, const eng::DisplayPtr& other,
           eng::CollisionPhase phase = eng::CollisionPhase::Began) {
    eng::CollisionEvent ev;
    ev.phase = phase;
    ev.self = self;
    ev.other = other;
    handler(ev);
  }
};

}  // namespace toss_test
