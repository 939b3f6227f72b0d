// Setup 13's pendulum: bar, fourteen sensor links and the coin, held by 15 pivots.
#include "scenes/setups/setup13.h"

namespace setups {

Setup13Scene::Setup13Scene(range::RangeContext ctx) : RangeScene(std::move(ctx), slots(this)) {}

range::RangeSlots Setup13Scene::slots(Setup13Scene* self) {
  range::RangeSlots s;
  s.title = "SETUP 13";
  s.targets = [self](range::RangeScene&) { self->buildPendulum(); };
  // No stand: the stand handler goes nowhere, so only the boundary walls take bullets.
  s.collisionHookUp = [](range::RangeScene&) {};
  return s;
}

void Setup13Scene::buildPendulum() {
  eng::Physics& physics = engine().physics();
  auto bar = eng::newRect(nullptr, 0, 0, kBarW, kBarH);
  bar->fill = eng::Color{0, 0, 0, 255};
  bar->x = kBarX;
  bar->y = kBarY;
  auto f = eng::material(2, 0.7, 0.1);
  physics.addBody(bar, eng::BodyType::Static, f);
  group().insert(bar);
  bar_ = bar;

  for (int k = 1; k <= kLinks; ++k) {
    auto link = makeLink(k);
    prevLink_ = k == 1 ? bar_ : links_[k - 2];
    physics.newPivotJoint(prevLink_, link, kChainX, jointY(k));
    links_.push_back(link);
    if (k == kLinks) hangCoin();
  }
}

eng::DisplayPtr Setup13Scene::makeLink(int k) {
  auto link = eng::newImage(nullptr, "link.png");
  link->x = kChainX;
  link->y = linkY(k);
  auto f = eng::material(2, 0, 0);
  f.isSensor = true;
  engine().physics().addBody(link, eng::BodyType::Dynamic, f);
  group().insert(link);
  return link;
}

void Setup13Scene::hangCoin() {
  eng::Physics& physics = engine().physics();
  auto coin = eng::newImage(nullptr, "half-dollar2.png");
  coin->x = kChainX;
  coin->y = kCoinY;
  auto f = eng::material(1, 0.4, 0.2);
  f.radius = kCoinRadius;
  physics.addBody(coin, eng::BodyType::Dynamic, f);
  // Through the coin's own centre, where links 13 and 14 meet.
  physics.newPivotJoint(coin, links_.back(), kChainX, kCoinY);
  group().insert(coin);
  coin_ = coin;
}

std::unique_ptr<eng::Scene> makeSetup13(range::RangeContext ctx) {
  return std::make_unique<Setup13Scene>(std::move(ctx));
}

}  // namespace setups
