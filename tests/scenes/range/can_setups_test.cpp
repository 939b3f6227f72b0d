// Setups 1 to 8: the stack layout of every stand, what the built scene holds, and
// that the stacks stand still until shot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "range_fixture.h"

namespace {

using range::CanSetup;
using range_test::RangeWorld;

struct StandCase {
  int setup;
  size_t stand;
  size_t cans;
  eng::Vec2 first, last;  // top-left corners, in build order; the last is the top can
};

const StandCase kStands[] = {
    {1, 0, 56, {714, 380}, {858, 100}}, {2, 0, 8, {738, 380}, {738, 100}},
    {3, 0, 18, {738, 380}, {834, 180}}, {4, 0, 15, {714, 380}, {762, 220}},
    {5, 0, 10, {714, 280}, {750, 160}}, {6, 0, 6, {714, 280}, {738, 200}},
    {7, 0, 3, {714, 280}, {726, 240}},  {8, 0, 3, {514, 440}, {526, 400}},
    {8, 1, 6, {834, 280}, {858, 200}},  {8, 2, 8, {688, 380}, {688, 100}},
};

TEST(CanSetupTable, EveryStackHasItsCountFirstAndTopCan) {
  for (const auto& c : kStands) {
    SCOPED_TRACE("setup " + std::to_string(c.setup) + " stand " + std::to_string(c.stand));
    const CanSetup* setup = range::findCanSetup(c.setup);
    ASSERT_NE(setup, nullptr);
    const auto& stand = setup->stands.at(c.stand);
    auto cans = range::canPositions(stand.stack, stand.top);
    ASSERT_EQ(cans.size(), c.cans);
    EXPECT_DOUBLE_EQ(cans.front().x, c.first.x);
    EXPECT_DOUBLE_EQ(cans.front().y, c.first.y);
    EXPECT_DOUBLE_EQ(cans.back().x, c.last.x);
    EXPECT_DOUBLE_EQ(cans.back().y, c.last.y);
    // The bottom row stands on the stand's top edge.
    EXPECT_DOUBLE_EQ(cans.front().y, stand.top - 40);
  }
}

TEST(CanSetupTable, NamesTitlesAndTotals) {
  const size_t totals[] = {56, 8, 18, 15, 10, 6, 3, 17};
  ASSERT_EQ(range::canSetups().size(), 8u);
  for (const auto& s : range::canSetups()) {
    SCOPED_TRACE(s.title);
    EXPECT_EQ(s.title, "SETUP " + std::to_string(s.number));
    size_t n = 0;
    for (auto& st : s.stands) n += range::canPositions(st.stack, st.top).size();
    EXPECT_EQ(n, totals[s.number - 1]);
    EXPECT_EQ(s.rateOfferMs, s.number == 2 ? 1000 : 0);
  }
}

TEST(CanSetupTable, PyramidRowsRestOnTwoCans) {
  auto cans = range::canPositions(range::findCanSetup(4)->stands[0].stack, 420);
  // Row 2 (second from the bottom) starts half a can in, on the first two cans.
  EXPECT_DOUBLE_EQ(cans[5].x, 714 + 12);
  EXPECT_DOUBLE_EQ(cans[5].y, 340);
  EXPECT_DOUBLE_EQ(cans[1].x - cans[0].x, 24);
}

// Images of the scene group, bottom first, that show a given file.
std::vector<eng::DisplayPtr> imagesOf(const eng::Group& g, const std::string& file) {
  std::vector<eng::DisplayPtr> out;
  for (auto& c : g.children())
    if (auto* img = dynamic_cast<const eng::Image*>(c.get()); img && img->file == file) out.push_back(c);
  return out;
}

TEST(CanSetupScenes, BuildStandsThenTheirCansAtTheTablePlaces) {
  for (const auto& setup : range::canSetups()) {
    SCOPED_TRACE(setup.title);
    RangeWorld w;
    auto& scene = w.enter("level" + std::to_string(setup.number));
    EXPECT_EQ(scene.titleLabel()->text(), setup.title);
    auto& kids = scene.group().children();
    ASSERT_EQ(scene.stands().size(), setup.stands.size());
    for (size_t i = 0; i < setup.stands.size(); ++i) {
      const auto& place = setup.stands[i];
      const auto& stand = scene.stands()[i];
      EXPECT_EQ(stand->type, "popStand");
      EXPECT_EQ(stand->myName, "popStand");
      eng::Bounds b = stand->contentBounds();
      EXPECT_DOUBLE_EQ(b.xMin, place.left);
      EXPECT_DOUBLE_EQ(b.yMin, place.top);
      // The stand's cans follow it directly, in the layout's order.
      int at = scene.group().indexOf(stand.get());
      auto expected = range::canPositions(place.stack, place.top);
      for (size_t k = 0; k < expected.size(); ++k) {
        const auto& can = kids.at(static_cast<size_t>(at) + 1 + k);
        ASSERT_TRUE(range::isCan(*can));
        eng::Bounds cb = can->contentBounds();
        EXPECT_DOUBLE_EQ(cb.xMin, expected[k].x);
        EXPECT_DOUBLE_EQ(cb.yMin, expected[k].y);
        EXPECT_DOUBLE_EQ(cb.width(), 24);
        EXPECT_DOUBLE_EQ(cb.height(), 40);
        EXPECT_TRUE(w.engine.physics().bodyOf(can.get()).valid());
      }
      // Each stand reaches past the right edge of its bottom row.
      EXPECT_GE(b.xMax,
                expected.front().x +
                    24 * (place.stack.kind == range::CanStack::Kind::Pyramid ? place.stack.bottom : 1));
    }
  }
}

TEST(CanSetupScenes, StacksSettleAndStandStillUntilShot) {
  for (const auto& setup : range::canSetups()) {
    SCOPED_TRACE(setup.title);
    RangeWorld w;
    auto& scene = w.enter("level" + std::to_string(setup.number));
    auto cans = imagesOf(scene.group(), range::kCanImage);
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
