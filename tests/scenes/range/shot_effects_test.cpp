// Shot effects: what one shot releases, where and in which direction, and that
// the player hears one gunshot.
#include "scenes/range/shot_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/particle_emitter.h"
#include "range_fixture.h"

namespace {

using range_test::RangeWorld;

// Direction of travel in degrees, 0 straight up, clockwise positive.
double heading(const eng::Particle& p) { return std::atan2(p.vx, -p.vy) * 180 / eng::kPi; }

class ShotEffectsTest : public ::testing::Test {
 protected:
  RangeWorld w;
  range::RangeScene* scene = nullptr;
  eng::Particles& kit() { return w.engine.particles(); }
  void SetUp() override { scene = &w.enter("level1"); }
};

TEST_F(ShotEffectsTest, EachShotReleasesOneShellFivePuffsFourFlashesLeavingUpward) {
  for (int shot = 1; shot <= 2; ++shot) {
    SCOPED_TRACE(shot);
    size_t before = kit().liveCount();
    std::set<std::shared_ptr<eng::ParticleImage>> earlier;  // held, so no address is reused
    for (auto& p : kit().live()) earlier.insert(p.image);
    scene->fire(250);
    EXPECT_EQ(kit().liveCount(), before) << "nothing leaves inside the fire handler";
    w.engine.runFrame();
    // The second shot's particles come on top of the first shot's; some of the first
    // shot's faint flashes may fade out in this very update.
    size_t born = 0;
    for (auto& p : kit().live()) born += earlier.count(p.image) ? 0 : 1;
    ASSERT_EQ(born, 10u);
    before = kit().liveCount() - born;
    std::vector<std::string> order;
    for (size_t i = before; i < kit().live().size(); ++i) order.push_back(kit().live()[i].type->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Shells", "Smoke", "Smoke", "Smoke", "Smoke", "Smoke", "Fire",
                                               "Fire", "Fire", "Fire"}));
    for (size_t i = before; i < kit().live().size(); ++i) {
      const auto& p = kit().live()[i];
      if (p.type->name == "Fire") {
        EXPECT_EQ(p.vx, 0);
        EXPECT_EQ(p.vy, 0);
        EXPECT_DOUBLE_EQ(p.rotation, 0) << "flashes stay upright while the gun tilts";
        continue;
      }
      double h = heading(p);
      EXPECT_LE(h, 0.01) << p.type->name << ": never out along the barrel";
      EXPECT_GE(h, -16) << p.type->name;
    }
    w.engine.advance(100);
  }
}

TEST_F(ShotEffectsTest, BurstsLeaveFromTheOffsetsAtTheEasedRotation) {
  double gx = scene->gun().group()->x;
  w.press(500, 200);
  auto* e1 = kit().emitter("E1");
  auto* e2 = kit().emitter("E2");
  ASSERT_TRUE(e1 && e2);
  EXPECT_DOUBLE_EQ(e1->x, gx + 140);
  EXPECT_DOUBLE_EQ(e1->y, 245);
  EXPECT_DOUBLE_EQ(e2->x, gx + 190);
  EXPECT_DOUBLE_EQ(e2->y, 207);
  EXPECT_DOUBLE_EQ(e1->rotation, -7.5);
  EXPECT_DOUBLE_EQ(e2->rotation, -7.5);
  const auto& shell = kit().live().front();
  EXPECT_NEAR(shell.x, gx + 140, 650.0 / 60 + 1) << "the casing starts exactly at E1";
  for (size_t i = 1; i < 6; ++i)
    EXPECT_LE(std::hypot(kit().live()[i].x - e2->x, kit().live()[i].y - e2->y), 20 + 650.0 / 60 + 1);
  // Both emitters are idle again, ready for the next shot.
  EXPECT_FALSE(e1->started());
  EXPECT_FALSE(e2->started());
}

TEST_F(ShotEffectsTest, OneAudibleGunshotPerShot) {
  w.press(500, 200);
  // The fire handler's play, plus E1's copy that its stop cut within the update.
  EXPECT_EQ(w.engine.audio().playCounts().at("shot.wav"), 2);
  EXPECT_TRUE(w.playedOnce());
  auto* e1 = kit().emitter("E1");
  ASSERT_TRUE(e1->sound.has_value());
  EXPECT_TRUE(e1->sound->started);
  EXPECT_EQ(e1->sound->channel, -1) << "E1's copy no longer plays";
  EXPECT_TRUE(e1->sound->spec.stopWithEmitter);
}

TEST_F(ShotEffectsTest, ParticlesDrawAboveTheWholeSceneAndLiveOutTheirTime) {
  w.press(500, 590);
  ASSERT_GT(w.engine.stage().numChildren(), 0u);
  EXPECT_EQ(w.engine.stage().children().back().get(), &kit().layer());
  w.engine.advance(400);
  EXPECT_EQ(kit().liveCount("Fire"), 0u) << "flashes are gone within 0.3 s";
  EXPECT_EQ(kit().liveCount("Shells"), 1u) << "the casing falls off screen but lives on";
  w.engine.advance(1200);
  EXPECT_EQ(kit().liveCount(), 0u);
}

// What the player sees of one shot over its life: the casing arcs up and falls,
// fully opaque for 1000 ms and gone at 1500; the puffs rise and swell until they
// fade out between 0.5 and 1.5 s; the flashes stay put and shrink away by 0.3 s.
TEST_F(ShotEffectsTest, EachParticleLivesOutItsOwnCourse) {
  struct Track {
    std::string type;
    double firstAge = 0, lastAge = 0;
    double x0 = 0, y0 = 0, minY = 0, lastY = 0, firstScale = 0, lastScale = 0;
    bool opaqueFor1000 = true, rising = true, stays = true, shrinking = true, swellsAt4 = true;
    double alphaAt1200 = -1, ageAt1200 = 0;
  };
  std::map<const eng::ParticleImage*, Track> seen;
  std::vector<std::shared_ptr<eng::ParticleImage>> hold;  // no address is reused
  w.press(500, 300);
  for (double t = 0; t < 2000; t += eng::Engine::kFrameMs) {
    for (auto& p : kit().live()) {
      auto [it, fresh] = seen.try_emplace(p.image.get());
      Track& k = it->second;
      if (fresh) {
        hold.push_back(p.image);
        k = Track{p.type->name, p.age, p.age, p.x, p.y, p.y, p.y, p.scale, p.scale};
        continue;
      }
      if (p.age <= 1000 && p.alpha != 1) k.opaqueFor1000 = false;
      if (k.alphaAt1200 < 0 && p.age >= 1200) {
        k.alphaAt1200 = p.alpha;
        k.ageAt1200 = p.age;
      }
      if (p.y >= k.lastY) k.rising = false;
      if (p.x != k.x0 || p.y != k.y0) k.stays = false;
      if (p.scale > k.lastScale) k.shrinking = false;
      if (std::abs(p.scale - k.firstScale - 4 * (p.age - k.firstAge) / 1000) > 1e-9) k.swellsAt4 = false;
      k.minY = std::min(k.minY, p.y);
      k.lastY = p.y;
      k.lastScale = p.scale;
      k.lastAge = p.age;
    }
    w.engine.runFrame();
  }
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(kit().liveCount(), 0u);
  const double frame = eng::Engine::kFrameMs;
  for (auto& [img, k] : seen) {
    SCOPED_TRACE(k.type);
    if (k.type == "Shells") {
      EXPECT_TRUE(k.opaqueFor1000);
      EXPECT_NEAR(k.alphaAt1200, 1 - 2 * (k.ageAt1200 - 1000) / 1000, 1e-6)
          << "fades at 2 per second after 1000 ms";
      EXPECT_GE(k.lastAge, 1500 - frame - 1e-6);
      EXPECT_LE(k.lastAge, 1500);
      double rise = k.y0 - k.minY;
      EXPECT_GT(rise, 110);
      EXPECT_LT(rise, 140) << "about 127 under 1666 units/s^2";
      EXPECT_GT(k.lastY, k.y0 + 500) << "it falls on, off the screen";
    } else if (k.type == "Smoke") {
      EXPECT_TRUE(k.rising);
      EXPECT_TRUE(k.swellsAt4) << "scale grows by 4 every second, without limit";
      EXPECT_GE(k.lastAge, 500 - frame - 1e-6);
      EXPECT_LE(k.lastAge, 1500);
    } else {
      EXPECT_EQ(k.type, "Fire");
      EXPECT_TRUE(k.stays);
      EXPECT_TRUE(k.shrinking);
      EXPECT_GE(k.lastAge, 125 - frame - 1e-6);
      EXPECT_LE(k.lastAge, 300);
    }
  }
}

}  // namespace
