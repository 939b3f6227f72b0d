// The shape table: stored outlines, scaling without compounding, and bodies made
// from it that collide with the game's unfiltered bodies.
#include "scenes/setups/shapedefs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scenes/range/range_bodies.h"
#include "special_fixture.h"

namespace {

namespace sd = setups::shapedefs;

// The scale test walks this list, and the outline test has its own list with image sizes, so a
// body added to the table is covered by them only once it is named in both places.
const char* const kNames[] = {sd::kSteering1, sd::kSteering2, sd::kBalloon, sd::kBarrelBack};

// Twice the signed area in screen coordinates (y down): positive is clockwise on screen.
double clockwiseArea2(const std::vector<double>& s) {
  // Shoelace sum over a flat x, y list, with the modulo closing the outline from the last corner
  // back to the first. For (0,0), (10,0), (10,10) the terms are 0, 100 and 0: right and then down
  // gives +100, clockwise on screen. The same corners in reverse order give -100.
  double a = 0;
  size_t n = s.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    a += s[2 * i] * s[2 * j + 1] - s[2 * j] * s[2 * i + 1];
  }
  return a;
}

// Takes the cross product of each pair of successive edges, which is positive for a clockwise turn
// with y down. One turn the other way fails the outline, so a convex shape listed anticlockwise is
// refused too. The small tolerance lets nearly straight corners through despite rounding.
bool convex(const std::vector<double>& s) {
  size_t n = s.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n, k = (i + 2) % n;
    double cross = (s[2 * j] - s[2 * i]) * (s[2 * k + 1] - s[2 * j + 1]) -
                   (s[2 * j + 1] - s[2 * i + 1]) * (s[2 * k] - s[2 * j]);
    if (cross < -1e-6) return false;
  }
  return true;
}

TEST(ShapeTable, SteeringOneHoldsItsSixteenStoredFixtures) {
  auto t = sd::physicsData();
  const auto& list = t.get(sd::kSteering1);
  // Stops the test here on a wrong count, since the loop below indexes the vertex table by fixture
  // and that table has exactly 16 entries.
  ASSERT_EQ(list.size(), 16u);
  const size_t vertices[] = {7, 7, 6, 6, 7, 7, 7, 7, 8, 4, 5, 5, 8, 7, 4, 5};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("fixture " + std::to_string(i + 1));
    const auto& r = list[i];
    EXPECT_EQ(r.pe_fixture_id, "");
    EXPECT_EQ(r.density, 2);
    EXPECT_EQ(r.friction, 0.2);
    EXPECT_EQ(r.bounce, 0.2);
    EXPECT_EQ(r.filter.categoryBits, 1);
    EXPECT_EQ(r.filter.maskBits, 1);
    EXPECT_EQ(r.filter.groupIndex, 0);
    EXPECT_FALSE(r.radius.has_value());
    // Each vertex takes two numbers, x then y, so a fixture with 7 vertices stores 14 values.
    EXPECT_EQ(r.shape.size(), 2 * vertices[i]);
  }
  EXPECT_EQ(list.front().shape[0], 44);
  EXPECT_EQ(list.front().shape[1], 127);
  EXPECT_EQ(list.back().shape[0], 38);
  EXPECT_EQ(list.back().shape[1], -104);
  // Samples from inside the list, to catch fixtures that are swapped or cut short: index 6 is the
  // x of the fourth vertex of fixture 12, and index 15 is the y of the eighth and last vertex of
  // fixture 13.
  EXPECT_DOUBLE_EQ(list[11].shape[6], 108.43049621582);
  EXPECT_DOUBLE_EQ(list[12].shape[15], -87.8026885986328);
}

TEST(ShapeTable, EveryEntryIsConvexClockwiseAndInsideItsDrawnImage) {
  struct Drawn {
    const char* name;
    double w, h;
  };
  // Width and height at which each picture is drawn. Outlines are stored relative to the picture's
  // centre, so half of each size is the limit: a balloon vertex may lie at most 46 across and 71
  // up or down from the centre.
  const Drawn sizes[] = {{sd::kSteering1, 280, 280},
                         {sd::kSteering2, 154, 154},
                         {sd::kBalloon, 92, 142},
                         {sd::kBarrelBack, 100, 116}};
  auto t = sd::physicsData(1);
  for (const auto& d : sizes) {
    const auto& list = t.get(d.name);
    ASSERT_FALSE(list.empty()) << d.name;
    for (size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(std::string(d.name) + " fixture " + std::to_string(i + 1));
      const auto& s = list[i].shape;
      // Whole x, y pairs and 3 to 8 vertices. This has to hold before the checks below, which read
      // the list two values at a time.
      ASSERT_TRUE(s.size() % 2 == 0 && s.size() >= 6 && s.size() <= 16);
      EXPECT_GT(clockwiseArea2(s), 0);
      EXPECT_TRUE(convex(s));
      for (size_t k = 0; k < s.size(); k += 2) {
        EXPECT_LE(std::abs(s[k]), d.w / 2);
        EXPECT_LE(std::abs(s[k + 1]), d.h / 2);
      }
      // Unfiltered bodies are category 1 and meet everything.
      EXPECT_TRUE(list[i].filter.categoryBits & 1);
      EXPECT_TRUE(list[i].filter.maskBits & 1);
    }
  }
}

TEST(ShapeTable, ScaleMultipliesEveryCoordinateAndNeverCompounds) {
  auto one = sd::physicsData(1);
  auto deflt = sd::physicsData();
  auto two = sd::physicsData(2);
  // Built after the doubled table on purpose: if scaling wrote back into the stored outlines, this
  // one would come out doubled and differ from the first.
  auto again = sd::physicsData(1);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const auto& base = one.get(name);
    // The counts are asserted before the loop because all four tables are indexed by the same
    // fixture number.
    ASSERT_EQ(deflt.get(name).size(), base.size());
    ASSERT_EQ(two.get(name).size(), base.size());
    for (size_t i = 0; i < base.size(); ++i) {
      EXPECT_EQ(deflt.get(name)[i].shape, base[i].shape);
      EXPECT_EQ(again.get(name)[i].shape, base[i].shape);
      ASSERT_EQ(two.get(name)[i].shape.size(), base[i].shape.size());
      for (size_t k = 0; k < base[i].shape.size(); ++k)
        EXPECT_DOUBLE_EQ(two.get(name)[i].shape[k], 2 * base[i].shape[k]);
      // Materials do not scale.
      EXPECT_EQ(two.get(name)[i].density, base[i].density);
    }
  }
}

TEST(ShapeTable, TablesAreIndependentAndReadingLeavesThemAlone) {
  auto a = sd::physicsData();
  auto b = sd::physicsData();
  // Writes straight into one table's data. The second table already exists and a third is built
  // afterwards, so the two checks cover both sharing between live tables and damage to the stored
  // source.
  a.data[sd::kBalloon][0].shape[0] = 999;
  EXPECT_NE(b.get(sd::kBalloon)[0].shape[0], 999);
  EXPECT_NE(sd::physicsData().get(sd::kBalloon)[0].shape[0], 999);
  // Plain auto takes a copy, so the later comparison is with the old contents and not with the
  // table itself.
  auto before = b.get(sd::kSteering1);
  (void)b.fixtures(sd::kSteering1);
  (void)b.body(sd::kSteering1);
  EXPECT_EQ(b.get(sd::kSteering1).size(), before.size());
  EXPECT_EQ(b.get(sd::kSteering1)[3].shape, before[3].shape);
}

TEST(ShapeTable, CircleRecordsScaleTheirRadiusAndBecomeCircleFixtures) {
  // No stored entry is a circle; a table given one scales it the same way.
  auto t = sd::physicsData(3);
  // An unknown name yields an empty list, not an error, so a misspelt name shows up only as a body
  // without table fixtures.
  EXPECT_TRUE(t.get("no-such-body").empty());
  sd::FixtureRecord r;
  // Setting the radius is what makes a record a circle. The spec then carries the radius and
  // leaves its outline empty; a polygon record does the reverse, with a radius of 0 in its spec.
  r.radius = 10;
  r.density = 0.5;
  EXPECT_TRUE(r.isCircle());
  auto f = sd::toFixtureSpec(r);
  EXPECT_EQ(f.radius, 10);
  EXPECT_TRUE(f.shape.empty());
  EXPECT_EQ(f.density, 0.5);
}

TEST(ShapeTable, FixtureSpecsCarryMaterialFilterAndOutline) {
  auto t = sd::physicsData();
  // The body type is passed here because the default, checked at the end of this test, is dynamic.
  auto spec = t.body(sd::kBarrelBack, eng::BodyType::Static);
  EXPECT_EQ(spec.type, eng::BodyType::Static);
  const auto& records = t.get(sd::kBarrelBack);
  ASSERT_EQ(spec.fixtures.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(spec.fixtures[i].shape, records[i].shape);
    EXPECT_EQ(spec.fixtures[i].density, records[i].density);
    EXPECT_EQ(spec.fixtures[i].friction, records[i].friction);
    EXPECT_EQ(spec.fixtures[i].bounce, records[i].bounce);
    EXPECT_EQ(spec.fixtures[i].filter.categoryBits, records[i].filter.categoryBits);
    EXPECT_EQ(spec.fixtures[i].filter.maskBits, records[i].filter.maskBits);
    EXPECT_EQ(spec.fixtures[i].radius, 0);
  }
  EXPECT_EQ(sd::physicsData().body(sd::kBalloon).type, eng::BodyType::Dynamic);
}

// Bodies made from the table in a world of their own.
class ShapeBodies : public ::testing::Test {
 protected:
  special_test::SpecialWorld w;
  // Declared after the world, so it is destroyed first and lets go of its display objects while
  // the engine still exists.
  eng::GroupPtr group = eng::newGroup(nullptr);
  void SetUp() override {
    w.engine.physics().start();
    w.engine.physics().setGravity(0, 4.9);
  }
  // Places the picture by its centre, the point the table's outlines are measured from. The tests
  // call it before addBody, so the body is made where the picture stands.
  eng::DisplayPtr image(const char* file, double wd, double ht, double cx, double cy) {
    auto img = eng::newImageRect(group.get(), file, wd, ht);
    img->x = cx;
    img->y = cy;
    return img;
  }
};

TEST_F(ShapeBodies, SixBalloonsFromOneTableAllGetTheFullOutline) {
  auto t = sd::physicsData(1);
  size_t expected = t.get(sd::kBalloon).size();
  for (int i = 0; i < 6; ++i) {
    // Centres run from 100 to 700 in steps of 120, wider than the 92 of a balloon, so neighbours
    // do not overlap.
    auto b = image("balloon.png", 92, 142, 100 + 120 * i, 200);
    auto body = w.engine.physics().addBody(b, t.body(sd::kBalloon));
    EXPECT_EQ(body.fixtureCount(), static_cast<int>(expected)) << "balloon " << i + 1;
  }
  // Making six bodies must not use up or add to the table's own fixture list.
  EXPECT_EQ(t.get(sd::kBalloon).size(), expected);
}

TEST_F(ShapeBodies, BalloonRestsOnAnUnfilteredFloor) {
  auto t = sd::physicsData();
  auto balloon = image("balloon.png", 92, 142, 300, 200);
  w.engine.physics().addBody(balloon, t.body(sd::kBalloon));
  auto floor = eng::newRect(group.get(), 0, 400, 800, 50);
  w.engine.physics().addBody(floor, eng::BodyType::Static, eng::FixtureSpec{});
  // The knot starts at 200 + 51 = 251 and has 149 to fall, so the balloon has time to land and
  // settle before it is measured.
  w.engine.advance(4000);
  // Bottom of the knot (51 below the centre) on the floor's top edge.
  EXPECT_NEAR(balloon->y, 400 - 51, 3);
}

TEST_F(ShapeBodies, BarrelHoldsACanDroppedInFromAbove) {
  auto t = sd::physicsData();
  auto barrel = image("barrel-back.png", 100, 116, 400, 300);
  w.engine.physics().addBody(barrel, t.body(sd::kBarrelBack, eng::BodyType::Static));
  auto can = range::makeCan(w.engine, *group, 400 - 12, 150);
  w.engine.advance(3000);
  EXPECT_NEAR(can->x, 400, 30);
  EXPECT_GT(can->y, 300) << "inside the barrel, not on a lid";
  EXPECT_LT(can->y, 358);
}

}  // namespace
