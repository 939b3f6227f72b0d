// Setups 1 to 8: the stack layout of every stand, what the built scene holds, and
// that the stacks stand still until shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "scenes/range/range_fixture.h"

namespace {

using range_test::imagesOf;
using range_test::RangeWorld;

constexpr const char* kCan = "soda_can.png";

// The shown scene's group, as the scene manager holds it.
const eng::Group& sceneGroup(RangeWorld& w) {
  return dynamic_cast<const eng::Group&>(*w.engine.scenes().view()->children().back());
}

bool isStand(const eng::DisplayObject& obj) {
  auto* img = dynamic_cast<const eng::Image*>(&obj);
  return img && img->file.starts_with("stand-");
}
bool isCan(const eng::DisplayObject& obj) {
  auto* img = dynamic_cast<const eng::Image*>(&obj);
  return img && img->file == kCan;
}

// One stand of a setup: its image and top-left corner, then its stack: how many cans,
// and the top-left corners of the first can built and the last (the top can).
struct StandCase {
  const char* scene;
  size_t stand;  // in build order
  const char* image;
  eng::Vec2 corner;
  size_t cans;
  eng::Vec2 first, last;
};

TEST(CanSetupScenes, EachStandAtItsCornerWithItsStackRightAboveIt) {
  const StandCase stands[] = {
      {"level1", 0, "stand-1.png", {665, 420}, 56, {714, 380}, {858, 100}},
      {"level2", 0, "stand-3.png", {709, 420}, 8, {738, 380}, {738, 100}},
      {"level3", 0, "stand-1.png", {665, 420}, 18, {738, 380}, {834, 180}},
      {"level4", 0, "stand-1.png", {645, 420}, 15, {714, 380}, {762, 220}},
      {"level5", 0, "stand-1.png", {630, 320}, 10, {714, 280}, {750, 160}},
      {"level6", 0, "stand-2.png", {670, 320}, 6, {714, 280}, {738, 200}},
      {"level7", 0, "stand-2.png", {655, 320}, 3, {714, 280}, {726, 240}},
      {"level8", 0, "stand-2.png", {455, 480}, 3, {514, 440}, {526, 400}},
      {"level8", 1, "stand-2.png", {790, 320}, 6, {834, 280}, {858, 200}},
      {"level8", 2, "stand-3.png", {659, 420}, 8, {688, 380}, {688, 100}},
  };
  for (const auto& c : stands) {
    SCOPED_TRACE(std::string(c.scene) + " stand " + std::to_string(c.stand));
    RangeWorld w;
    w.enter(c.scene);
    auto& kids = sceneGroup(w).children();
    std::vector<size_t> at;
    for (size_t i = 0; i < kids.size(); ++i)
      if (isStand(*kids[i])) at.push_back(i);
    ASSERT_LT(c.stand, at.size());
    const auto& stand = kids[at[c.stand]];
    EXPECT_EQ(dynamic_cast<const eng::Image&>(*stand).file, c.image);
    EXPECT_EQ(stand->type, "popStand");
    EXPECT_EQ(stand->myName, "popStand");
    EXPECT_EQ(w.engine.physics().bodyOf(stand.get()).type(), eng::BodyType::Static);
    eng::Bounds b = stand->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, c.corner.x);
    EXPECT_DOUBLE_EQ(b.yMin, c.corner.y);

    // The stand's cans follow it directly, in build order.
    std::vector<eng::Bounds> cans;
    for (size_t i = at[c.stand] + 1; i < kids.size() && isCan(*kids[i]); ++i) {
      cans.push_back(kids[i]->contentBounds());
      EXPECT_EQ(w.engine.physics().bodyOf(kids[i].get()).type(), eng::BodyType::Dynamic);
    }
    ASSERT_EQ(cans.size(), c.cans);
    EXPECT_DOUBLE_EQ(cans.front().xMin, c.first.x);
    EXPECT_DOUBLE_EQ(cans.front().yMin, c.first.y);
    EXPECT_DOUBLE_EQ(cans.back().xMin, c.last.x);
    EXPECT_DOUBLE_EQ(cans.back().yMin, c.last.y);
    double bottomRight = 0;
    for (const auto& can : cans) {
      EXPECT_DOUBLE_EQ(can.width(), 24);
      EXPECT_DOUBLE_EQ(can.height(), 40);
      if (can.yMax == c.corner.y) {
        bottomRight = std::max(bottomRight, can.xMax);
        continue;
      }
      // Every can above the bottom row stands on a can of the row below.
      bool resting = std::any_of(cans.begin(), cans.end(), [&](const eng::Bounds& o) {
        return o.yMin == can.yMax && o.xMin < can.xMax && o.xMax > can.xMin;
      });
      EXPECT_TRUE(resting) << "can at " << can.xMin << ", " << can.yMin;
    }
    // The stand reaches past the right edge of its bottom row.
    EXPECT_GE(b.xMax, bottomRight);
  }
}

TEST(CanSetupScenes, TitlesStandsCansAndSetup2sRateOffer) {
  struct Case {
    const char* scene;
    const char* title;
    size_t stands, cans;
    int offers;  // made 1000 ms after the build
  };
  const Case setups[] = {
      {"level1", "SETUP 1", 1, 56, 0}, {"level2", "SETUP 2", 1, 8, 1},  {"level3", "SETUP 3", 1, 18, 0},
      {"level4", "SETUP 4", 1, 15, 0}, {"level5", "SETUP 5", 1, 10, 0}, {"level6", "SETUP 6", 1, 6, 0},
      {"level7", "SETUP 7", 1, 3, 0},  {"level8", "SETUP 8", 3, 17, 0},
  };
  for (const auto& c : setups) {
    SCOPED_TRACE(c.scene);
    RangeWorld w;
    w.enter(c.scene);
    const auto& group = sceneGroup(w);
    std::vector<std::string> texts;
    size_t stands = 0;
    for (auto& k : group.children()) {
      if (auto* t = dynamic_cast<const eng::Label*>(k.get())) texts.push_back(t->text());
      stands += isStand(*k);
    }
    EXPECT_EQ(texts, std::vector<std::string>{c.title});
    EXPECT_EQ(stands, c.stands);
    EXPECT_EQ(imagesOf(group, kCan).size(), c.cans);
    w.engine.advance(990);
    EXPECT_EQ(w.offers, 0);
    w.engine.advance(20);
    EXPECT_EQ(w.offers, c.offers);
  }
}

TEST(CanSetupScenes, PyramidRowsRestOnTwoCans) {
  RangeWorld w;
  w.enter("level4");
  auto cans = imagesOf(sceneGroup(w), kCan);
  ASSERT_EQ(cans.size(), 15u);
  // Row 2 (second from the bottom) starts half a can in, on the first two cans.
  EXPECT_DOUBLE_EQ(cans[5]->contentBounds().xMin, 714 + 12);
  EXPECT_DOUBLE_EQ(cans[5]->contentBounds().yMin, 340);
  EXPECT_DOUBLE_EQ(cans[1]->contentBounds().xMin - cans[0]->contentBounds().xMin, 24);
}

TEST(CanSetupScenes, StacksSettleAndStandStillUntilShot) {
  for (const char* name : {"level1", "level2", "level3", "level4", "level5", "level6", "level7", "level8"}) {
    SCOPED_TRACE(name);
    RangeWorld w;
    auto& scene = w.enter(name);
    auto cans = imagesOf(sceneGroup(w), kCan);
    auto where = [&cans] {
      std::vector<eng::Vec2> out;
      for (auto& c : cans) out.push_back({c->x, c->y});
      return out;
    };
    auto start = where();
    w.engine.advance(3000);
    auto settled = where();
    w.engine.advance(5000);
    auto later = where();
    EXPECT_EQ(scene.canCount(), cans.size());
    for (size_t i = 0; i < cans.size(); ++i) {
      // The contacts' skin lets each row sink a fraction of a unit, no more.
      EXPECT_NEAR(settled[i].x, start[i].x, 4.0);
      EXPECT_NEAR(settled[i].y, start[i].y, 4.0);
      EXPECT_NEAR(cans[i]->rotation, 0, 1.0);
      EXPECT_NEAR(later[i].x, settled[i].x, 0.01) << "the stack has come to rest";
      EXPECT_NEAR(later[i].y, settled[i].y, 0.01);
    }
  }
}

TEST(CanSetupScenes, ShotsKnockCansDownAndReEntryPutsThemBack) {
  RangeWorld w;
  w.enter("level1");
  // A burst of shots across the stack's height.
  for (double y = 110; y <= 370; y += 20) {
    w.press(10, y);
    w.engine.queueTouch(1, eng::TouchPhase::Ended, 10, y);
    w.engine.advance(100);
  }
  w.engine.advance(5000);
  EXPECT_LT(w.current().canCount(), 56u);
  EXPECT_EQ(w.current().bulletCount(), 0u) << "every bullet ended at the stand or a wall";

  // Setup 1's own button leads through its loading scene into a fresh Setup 1.
  auto& old = w.current();
  w.tap(range_test::RangeWorld::kMenuTabX, w.menuTabY(old));
  w.engine.advance(300);
  auto* btn = old.menu().button("setup1ButtonID").get();
  ASSERT_NE(btn, nullptr);
  eng::Bounds bb = btn->contentBounds();
  size_t linesBefore = eng::console().lines().size();
  w.tap((bb.xMin + bb.xMax) / 2, (bb.yMin + bb.yMax) / 2);
  w.engine.advance(1200);
  // No effect name was refused on the way back in.
  for (size_t i = linesBefore; i < eng::console().lines().size(); ++i)
    EXPECT_EQ(eng::console().lines()[i].find("particles:"), std::string::npos) << eng::console().lines()[i];
  ASSERT_EQ(w.engine.scenes().requested(), "level1");
  auto& fresh = w.current();
  EXPECT_EQ(fresh.canCount(), 56u);
  EXPECT_EQ(fresh.menuState(), "down");
  EXPECT_DOUBLE_EQ(fresh.gun().rotation(), 0);
  EXPECT_DOUBLE_EQ(fresh.gun().slide()->x, range::Gun::kSlideRestX);
  for (const char* n : {"E1", "E2"}) EXPECT_TRUE(w.engine.particles().hasEmitter(n)) << n;
  for (const char* n : {"Shells", "Smoke", "Fire"}) EXPECT_TRUE(w.engine.particles().hasType(n)) << n;
  w.press(10, 300);
  EXPECT_EQ(w.engine.particles().liveCount(), 10u);
}

}  // namespace
