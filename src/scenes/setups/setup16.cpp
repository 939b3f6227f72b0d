// Setup 16's floating balloons and its two blast bombs.
#include "scenes/setups/setup16.h"

#include "scenes/setups/setup14.h"
#include "scenes/setups/shapedefs.h"

namespace setups {

// Group B is group A moved by (+200, -200), as bomb 2 is bomb 1.
const eng::Vec2 Setup16Scene::kBalloonCentres[6] = {
    {620, 270}, {620, 480}, {720, 375}, {820, 70}, {820, 280}, {920, 175},
};

const BombPlan Setup16Scene::kBombs[2] = {
    {600, 350, "bomb", "explosion1", "circle"},
    {800, 150, "bomb2", "explosion2", "circle2"},
};

Setup16Scene::Setup16Scene(range::RangeContext ctx) : Setup16Scene(std::move(ctx), std::make_shared<BoxWalls>()) {}

Setup16Scene::Setup16Scene(range::RangeContext ctx, std::shared_ptr<BoxWalls> box)
    : RangeScene(std::move(ctx), slots(this, box)), box_(std::move(box)) {}

range::RangeSlots Setup16Scene::slots(Setup16Scene* self, const std::shared_ptr<BoxWalls>& box) {
  range::RangeSlots s;
  s.title = "SETUP 16";
  s.gravity = {0, 0};
  s.extraSounds = [self](range::RangeScene& scene) { self->explosionSound_ = scene.loadSound(kExplosionSound); };
  s.targets = [self](range::RangeScene&) { self->buildTargets(); };
  // The bombs are armed after the bullet-only rule is on all seven walls; no stand
  // handler anywhere.
  addBoxWalls(s, box, [self](range::RangeScene&) { self->armBombs(); });
  return s;
}

void Setup16Scene::buildTargets() {
  auto table = shapedefs::physicsData(1);
  for (auto c : kBalloonCentres) balloons_.push_back(makeBalloon(*this, table, c.x, c.y));
  for (auto& b : kBombs) explosions_.push_back(std::make_shared<ExplosionFactory>(*this, b.explosion));
  for (auto& b : kBombs) bombs_.push_back(makeBomb(*this, b.left, b.top, eng::BodyType::Static, b.tag));
}

void Setup16Scene::armBombs() {
  for (size_t i = 0; i < bombs_.size(); ++i) {
    BlastParams p;
    p.displayRadius = kCircleDisplayRadius;
    p.bodyRadius = kCircleBodyRadius;
    p.circleName = kBombs[i].circle;
    blasts_.push_back(BlastBomb::arm(*this, bombs_[i], explosions_[i], explosionSound_, p));
  }
}

std::unique_ptr<eng::Scene> makeSetup16(range::RangeContext ctx) {
  return std::make_unique<Setup16Scene>(std::move(ctx));
}

}  // namespace setups
