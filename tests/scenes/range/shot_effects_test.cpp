// Shot effects: what one shot releases, where and in which direction, and that
// the player hears one gunshot.
#include "scenes/range/shot_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/particle_emitter.h"
#include "range_fixture.h"
#include "support/rgba.h"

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

// What each type's particles are born with and how they change, read off the
// particles themselves over many shots. A particle is first seen after the update
// that made it has already moved it once; its birth values are worked back from
// that first step at the type's own rates.
struct TypeLook {
  const char* type;
  double width, height;
  // What a type leaves unset takes the kit's default.
  double speed = 0;        // at birth, along the direction of travel
  double speedChange = 0;  // per second, times the velocity
  double gravity = 0;      // units/s^2 downward (980 x weight)
  double startRotation = 0;
  double rotationVariation = 0;  // plus a whole 1..this many degrees
  bool withEmitter = true;       // plus the emitter's -7.5 degrees
  double spin = 0;               // degrees per second
  double alpha = 1, alphaVariation = 0, fade = 0, fadeDelay = 0;
  double scale = 1, scaleVariation = 0, scaleIn = 0, scaleOut = 0, scaleOutDelay = 0;
  double radius = 0;  // emission disc around the emitter (0: its very point)
  eng::BlendMode blend = eng::BlendMode::Normal;
};

const TypeLook kLooks[] = {
    {.type = "Shells",
     .width = 22,
     .height = 11,
     .speed = 650,
     .gravity = 980 * 1.7,
     .startRotation = 340,
     .rotationVariation = 40,
     .spin = -380,
     .fade = -2,
     .fadeDelay = 1000},
    {.type = "Smoke",
     .width = 80,
     .height = 80,
     .speed = 650,
     .speedChange = -4,
     .gravity = 980 * -0.6,
     .startRotation = 0,
     .rotationVariation = 360,
     .spin = -30,
     .alpha = 0.25,
     .alphaVariation = 0.5,
     .fade = -0.5,
     .fadeDelay = 0.1,
     .scale = 0.5,
     .scaleVariation = 0.5,
     .scaleIn = 4,
     .radius = 20},
    {.type = "Fire",
     .width = 45,
     .height = 45,
     .withEmitter = false,
     .alpha = 0.25,
     .alphaVariation = 0.5,
     .fade = -2,
     .fadeDelay = 0.1,
     .scale = 1,
     .scaleVariation = 0.5,
     .scaleOut = -5,
     .scaleOutDelay = 0.1,
     .radius = 20,
     .blend = eng::BlendMode::Add},
};

// Where a birth value lies within [low, low + spread], over all particles of a type.
struct Range {
  double lo = 1e9, hi = -1e9;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

TEST_F(ShotEffectsTest, EveryParticleIsBornAndChangesAsItsTypeSays) {
  struct Seen {
    const TypeLook* look = nullptr;
    eng::Vec2 emitter;  // where its emitter stood in the update that made it
    double age = 0, x = 0, y = 0, vx = 0, vy = 0, rotation = 0, alpha = 0, scale = 0;
    bool checkedStep = false;
  };
  std::map<const eng::ParticleImage*, Seen> seen;
  std::vector<std::shared_ptr<eng::ParticleImage>> hold;  // no address is reused
  std::map<std::string, Range> heading, rotation, alpha, scale, reach;
  const double frame = eng::Engine::kFrameMs;
  int shots = 0;
  for (int f = 0; f < 60 * 8; ++f) {
    if (f % 8 == 0 && shots < 60) {
      scene->fire(150 + 5 * (shots % 40));
      ++shots;
    }
    w.engine.runFrame();
    auto* e1 = kit().emitter("E1");
    auto* e2 = kit().emitter("E2");
    for (auto& p : kit().live()) {
      auto [it, fresh] = seen.try_emplace(p.image.get());
      Seen& k = it->second;
      if (fresh) {
        hold.push_back(p.image);
        for (const auto& look : kLooks)
          if (p.type->name == look.type) k.look = &look;
        ASSERT_TRUE(k.look) << p.type->name;
        const TypeLook& L = *k.look;
        SCOPED_TRACE(L.type);
        ASSERT_NEAR(p.age, frame, 1e-9) << "first seen in the update that made it";
        double dt = p.age / 1000;
        EXPECT_EQ(p.image->width, L.width);
        EXPECT_EQ(p.image->height, L.height);
        EXPECT_EQ(p.image->blend, L.blend);
        EXPECT_EQ(test_support::rgba(p.image->tint), (test_support::Rgba{255, 255, 255, 255})) << "untinted";
        EXPECT_DOUBLE_EQ(p.emitterScale, 1);
        k.emitter = p.type->name == std::string("Shells") ? eng::Vec2{e1->x, e1->y} : eng::Vec2{e2->x, e2->y};
        // Velocity at birth, before this step's braking and weight.
        double v0x = p.vx / (1 + L.speedChange * dt);
        double v0y = (p.vy - L.gravity * dt) / (1 + L.speedChange * dt);
        EXPECT_NEAR(std::hypot(v0x, v0y), L.speed, 0.01 * L.speed + 1e-9);
        if (L.speed > 0) heading[L.type].add(std::atan2(v0x, -v0y) * 180 / eng::kPi);
        // Where it started: moved once by about its birth velocity.
        double r = std::hypot(p.x - v0x * dt - k.emitter.x, p.y - v0y * dt - k.emitter.y);
        EXPECT_LE(r, L.radius + 1) << "within the emission disc";
        reach[L.type].add(r);
        // Drawn angle at birth: the start rotation, a whole 1..variation, the emitter's -7.5.
        double r0 = p.rotation - L.spin * dt - L.startRotation + (L.withEmitter ? 7.5 : 0);
        if (L.rotationVariation > 0) {
          EXPECT_NEAR(r0, std::round(r0), 1e-6) << "a whole number of degrees";
          EXPECT_GE(r0, 1 - 1e-6);
          EXPECT_LE(r0, L.rotationVariation + 1e-6);
        } else {
          EXPECT_NEAR(r0, 0, 1e-9);
        }
        rotation[L.type].add(r0);
        double fadeMs = std::max(0.0, p.age - L.fadeDelay);
        double a0 = p.alpha - L.fade * fadeMs / 1000;
        EXPECT_GE(a0, L.alpha - 1e-9);
        EXPECT_LE(a0, L.alpha + L.alphaVariation + 1e-9);
        alpha[L.type].add(a0);
        double shrinkMs = L.scaleOut != 0 ? std::max(0.0, p.age - L.scaleOutDelay) : 0;
        double growMs = L.scaleOut != 0 ? std::min(p.age, L.scaleOutDelay) : p.age;
        double s0 = p.scale - L.scaleIn * growMs / 1000 - L.scaleOut * shrinkMs / 1000;
        EXPECT_GE(s0, L.scale - 1e-9);
        EXPECT_LE(s0, L.scale + L.scaleVariation + 1e-9);
        scale[L.type].add(s0);
      } else if (!k.checkedStep) {
        // One whole step later: every rate per second of the type.
        const TypeLook& L = *k.look;
        SCOPED_TRACE(L.type);
        k.checkedStep = true;
        double dt = (p.age - k.age) / 1000;
        ASSERT_GT(dt, 0);
        EXPECT_NEAR((p.vx - k.vx) / dt, L.speedChange * k.vx, 0.05 * std::abs(L.speedChange * k.vx) + 1e-6);
        EXPECT_NEAR((p.vy - k.vy) / dt, L.speedChange * k.vy + L.gravity,
                    0.05 * std::abs(L.speedChange * k.vy) + 1e-6);
        EXPECT_NEAR((p.rotation - k.rotation) / dt, L.spin, 1e-6) << "its turn, not its heading";
        // Fading and shrinking only once their delays have passed.
        auto after = [&](double delayMs) {
          return (std::max(0.0, p.age - delayMs) - std::max(0.0, k.age - delayMs)) / 1000;
        };
        EXPECT_NEAR(p.alpha - k.alpha, L.fade * after(L.fadeDelay), 1e-9);
        EXPECT_NEAR(p.scale - k.scale, L.scaleOut != 0 ? L.scaleOut * after(L.scaleOutDelay) : L.scaleIn * dt,
                    1e-9);
        if (L.speed == 0) {
          EXPECT_EQ(p.x, k.x);
          EXPECT_EQ(p.y, k.y);
        }
      }
      k.age = p.age;
      k.x = p.x;
      k.y = p.y;
      k.vx = p.vx;
      k.vy = p.vy;
      k.rotation = p.rotation;
      k.alpha = p.alpha;
      k.scale = p.scale;
    }
  }
  ASSERT_EQ(seen.size(), 60u * 10);
  // The random parts reach across their whole spreads.
  for (const auto& L : kLooks) {
    SCOPED_TRACE(L.type);
    if (L.speed > 0) {
      EXPECT_GE(heading[L.type].lo, -15 - 1e-6) << "15 degrees about the gun's -7.5";
      EXPECT_LE(heading[L.type].hi, 0 + 1e-6);
      EXPECT_LT(heading[L.type].lo, -12);
      EXPECT_GT(heading[L.type].hi, -3);
    }
    if (L.rotationVariation > 0) {
      EXPECT_LT(rotation[L.type].lo, 1 + L.rotationVariation * 0.25);
      EXPECT_GT(rotation[L.type].hi, L.rotationVariation * 0.75);
    }
    if (L.alphaVariation > 0) {
      EXPECT_LT(alpha[L.type].lo, L.alpha + 0.1);
      EXPECT_GT(alpha[L.type].hi, L.alpha + L.alphaVariation - 0.1);
    }
    if (L.scaleVariation > 0) {
      EXPECT_LT(scale[L.type].lo, L.scale + 0.1);
      EXPECT_GT(scale[L.type].hi, L.scale + L.scaleVariation - 0.1);
    }
    if (L.radius > 0) {
      EXPECT_GT(reach[L.type].hi, L.radius * 0.8);
    }
  }
}

// A shot at the very top: puffs rise past the top edge and flashes show partly
// above it, and each lives until its own fade or shrink ends it (a puff 0.5 to 1.5 s
// after it left, a flash 0.125 to 0.3 s), not when it leaves the screen.
TEST_F(ShotEffectsTest, PuffsAndFlashesEndByFadingEvenPastTheTopEdge) {
  struct Life {
    std::string type;
    double ends = 0;  // ms, from its birth values
    double last = 0;  // the age it was last seen at
    bool aboveTop = false;
  };
  std::map<const eng::ParticleImage*, Life> lives;
  std::vector<std::shared_ptr<eng::ParticleImage>> hold;
  const double frame = eng::Engine::kFrameMs;
  for (int shot = 0; shot < 30; ++shot) {
    scene->fire(0);
    for (int f = 0; f < 100; ++f) {
      w.engine.runFrame();
      for (auto& p : kit().live()) {
        if (p.type->name == std::string("Shells")) continue;
        auto [it, fresh] = lives.try_emplace(p.image.get());
        Life& l = it->second;
        if (fresh) {
          hold.push_back(p.image);
          l.type = p.type->name;
          const TypeLook& L = *std::find_if(std::begin(kLooks), std::end(kLooks),
                                            [&](const TypeLook& k) { return l.type == k.type; });
          // Faded out, or shrunk below 0.001, from the values it was born with.
          double a0 = p.alpha - L.fade * (p.age - L.fadeDelay) / 1000;
          l.ends = L.fadeDelay + a0 / -L.fade * 1000;
          if (L.scaleOut != 0) {
            double s0 = p.scale - L.scaleOut * (p.age - L.scaleOutDelay) / 1000;
            l.ends = std::min(l.ends, L.scaleOutDelay + (s0 - 0.001) / -L.scaleOut * 1000);
          }
        }
        l.last = p.age;
        l.aboveTop = l.aboveTop || p.y < 0;
      }
    }
  }
  int puffsAbove = 0, flashesAbove = 0;
  for (auto& [img, l] : lives) {
    SCOPED_TRACE(l.type);
    EXPECT_GE(l.last, l.ends - frame - 1e-6) << "lived out its fade";
    EXPECT_LE(l.last, l.ends + 1e-6);
    (l.type == "Smoke" ? puffsAbove : flashesAbove) += l.aboveTop ? 1 : 0;
  }
  EXPECT_EQ(puffsAbove, 30 * 5) << "every puff rises past it";
  EXPECT_GT(flashesAbove, 3);
}

}  // namespace
