// Setup 13's pendulum: bar, fourteen sensor links and the coin, held by 15 pivots.
#include "scenes/setups/setup13.h"

#include "scenes/range/range_scene.h"

namespace setups {

using namespace setup13;

namespace {

eng::DisplayPtr makeLink(range::RangeScene& scene, int k) {
  auto link = eng::newImage(scene.engine(), nullptr, "link.png");
  link->x = kChainX;
  link->y = linkY(k);
  auto f = eng::material(2, 0, 0);
  f.isSensor = true;
  scene.engine().physics().addBody(link, eng::BodyType::Dynamic, f);
  scene.group().insert(link);
  return link;
}

void hangCoin(range::RangeScene& scene, Setup13State& st) {
  eng::Physics& physics = scene.engine().physics();
  auto coin = eng::newImage(scene.engine(), nullptr, "half-dollar2.png");
  coin->x = kChainX;
  coin->y = kCoinY;
  auto f = eng::material(1, 0.4, 0.2);
  f.radius = kCoinRadius;
  physics.addBody(coin, eng::BodyType::Dynamic, f);
  // Through the coin's own centre, where links 13 and 14 meet.
  physics.newPivotJoint(coin, st.links.back(), kChainX, kCoinY);
  scene.group().insert(coin);
  st.coin = coin;
}

// The static bar carries the whole chain. Joint 1 sits at y 110, exactly the bar's bottom edge
// (centre 100 plus half of 20).
void buildPendulum(range::RangeScene& scene, Setup13State& st) {
  eng::Physics& physics = scene.engine().physics();
  auto bar = eng::newRect(nullptr, 0, 0, kBarW, kBarH);
  bar->fill = eng::Color{0, 0, 0, 255};
  bar->x = kBarX;
  bar->y = kBarY;
  auto f = eng::material(2, 0.7, 0.1);
  physics.addBody(bar, eng::BodyType::Static, f);
  scene.group().insert(bar);
  st.bar = bar;

  for (int k = 1; k <= kLinks; ++k) {
    auto link = makeLink(scene, k);
    // k counts from 1 and the list from 0, so link k - 1 is at index k - 2: for k = 2 that is
    // links[0].
    st.prevLink = k == 1 ? st.bar : st.links[static_cast<size_t>(k - 2)];
    physics.newPivotJoint(st.prevLink, link, kChainX, jointY(k));
    st.links.push_back(link);
    // Comes after the push, so that links.back() is link 14 rather than 13.
    if (k == kLinks) hangCoin(scene, st);
  }
}

}  // namespace

std::unique_ptr<eng::Scene> makeSetup13(range::RangeContext ctx) {
  auto st = std::make_shared<Setup13State>();
  range::RangeSlots s;
  s.targets = [st](range::RangeScene& scene) { buildPendulum(scene, *st); };
  // No stand: the stand handler goes nowhere, so only the boundary walls take bullets.
  s.collisionHookUp = [](range::RangeScene&) {};
  return std::make_unique<range::RangeScene>(std::move(ctx), std::move(s), st);
}

}  // namespace setups
