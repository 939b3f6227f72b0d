// Barrel Shot: the barrel and the upright stand, the fixed straight-up launch, the
// drawing order, and what swallows bullets and what holds cans.
#include "scenes/toss/barrel_shot.h"

#include <gtest/gtest.h>

#include "toss_fixture.h"

namespace {

using toss_test::fileOf;
using toss_test::TossWorld;

class BarrelShotTest : public ::testing::Test {
 protected:
  TossWorld w;
  range::RangeScene* scene = nullptr;
  void SetUp() override { scene = &w.enter("level1-barrel"); }
  std::vector<eng::DisplayPtr> cans() { return range_test::imagesOf(scene->group(), range::kCanImage); }
  eng::DisplayPtr find(const std::string& file) { return toss_test::newestOf(*scene, file); }
  // The can thrown during the build, moved to a top-left corner and let go from rest.
  eng::DisplayPtr buildCanAt(double left, double top) {
    auto can = cans().at(0);
    eng::Bounds b = can->contentBounds();
    can->x += left - b.xMin;
    can->y += top - b.yMin;
    w.engine.physics().bodyOf(can.get()).setLinearVelocity(0, 0);
    return can;
  }
};

TEST_F(BarrelShotTest, DrawingOrderAfterTheBuild) {
  auto& kids = scene->group().children();
  std::vector<std::string> files;
  for (auto& k : kids) files.push_back(fileOf(k));
  ASSERT_EQ(kids.size(), 13u);
  EXPECT_EQ(files[0], "bricks.png");
  EXPECT_EQ(kids[1], scene->titleLabel());
  EXPECT_EQ(files[2], "barrel-back.png");
  EXPECT_EQ(files[3], "stand-1.png");
  EXPECT_EQ(files[4], "soda_can.png") << "the first can, thrown during the build";
  EXPECT_EQ(files[5], "barrel-front.png");
  EXPECT_EQ(kids[6], scene->gun().group());
  EXPECT_EQ(kids[7], scene->walls().floor);
  EXPECT_EQ(kids[8], scene->walls().right);
  EXPECT_EQ(kids[9], scene->walls().left);
  EXPECT_EQ(kids[10], scene->menu().group());
  EXPECT_EQ(kids[11], scene->leftBar());
  EXPECT_EQ(kids[12], scene->rightBar());
}

TEST_F(BarrelShotTest, BarrelAndUprightStandStandWhereTheyShould) {
  auto back = find("barrel-back.png");
  auto front = find("barrel-front.png");
  auto stand = find("stand-1.png");
  ASSERT_TRUE(back && front && stand);
  EXPECT_DOUBLE_EQ(back->x, 720);
  EXPECT_DOUBLE_EQ(back->y, 385);
  EXPECT_DOUBLE_EQ(back->contentWidth(), 100);
  EXPECT_DOUBLE_EQ(back->contentHeight(), 116);
  EXPECT_EQ(back->name, "barrel");
  EXPECT_EQ(w.engine.physics().bodyOf(back.get()).type(), eng::BodyType::Static);
  EXPECT_DOUBLE_EQ(front->x, 720);
  EXPECT_DOUBLE_EQ(front->y, 385);
  EXPECT_DOUBLE_EQ(front->contentWidth(), 100);
  EXPECT_DOUBLE_EQ(front->contentHeight(), 116);
  EXPECT_DOUBLE_EQ(front->alpha, 0.5);
  EXPECT_EQ(front->name, "barrel");
  EXPECT_FALSE(w.engine.physics().bodyOf(front.get()).valid()) << "only drawn";
  // stand-1 is 240 x 24: turned about its centre it stands 240 tall and 24 wide.
  EXPECT_DOUBLE_EQ(stand->x, 665 + 120);
  EXPECT_DOUBLE_EQ(stand->y, 180 + 12);
  EXPECT_DOUBLE_EQ(stand->rotation, -90);
  EXPECT_NEAR(stand->contentWidth(), 24, 1e-9);
  EXPECT_NEAR(stand->contentHeight(), 240, 1e-9);
  EXPECT_EQ(stand->type, "popStand");
  EXPECT_EQ(stand->myName, "popStand");
}

TEST_F(BarrelShotTest, EveryCanStartsAtTheMiddleStraightUpWithoutSpin) {
  auto first = cans().at(0);
  eng::Bounds b = first->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 512);
  EXPECT_DOUBLE_EQ(b.yMin, 600);
  auto body = w.engine.physics().bodyOf(first.get());
  EXPECT_NEAR(body.linearVelocity().x, 0, 1e-6);
  EXPECT_NEAR(body.linearVelocity().y, -450, 1e-3);
  EXPECT_EQ(first->type, "can");
  EXPECT_EQ(first->name, "can");
  EXPECT_EQ(w.launches(), 1);
  EXPECT_TRUE(w.playedOnce());

  // A can that nothing touches rises about 517 units and is gone before the next.
  double top = 1e9;
  for (int f = 0; f < 5290 * 60 / 1000; ++f) {
    w.engine.runFrame();
    if (!first->removed()) top = std::min(top, first->contentBounds().yMin);
  }
  EXPECT_NEAR(top, 83, 6);
  EXPECT_TRUE(first->removed());
  EXPECT_EQ(w.launches(), 1);

  w.advance(20);  // 5300 ms after the build
  ASSERT_EQ(w.launches(), 2);
  auto second = cans().back();
  EXPECT_NEAR(second->contentBounds().xMin, 512, 1e-3);
  auto sb = w.engine.physics().bodyOf(second.get());
  EXPECT_NEAR(sb.linearVelocity().x, 0, 1e-6);
  EXPECT_NEAR(sb.angularVelocity(), 0, 1e-6);
  EXPECT_LT(sb.linearVelocity().y, -440);
  // The new can lies under the barrel front, the menu and the bars.
  auto& kids = scene->group().children();
  EXPECT_EQ(kids[kids.size() - 5], second);
  EXPECT_EQ(fileOf(kids[kids.size() - 4]), "barrel-front.png");
  EXPECT_EQ(kids[kids.size() - 3], scene->menu().group());
}

TEST_F(BarrelShotTest, TheStandAndTheBarrelBackSwallowBullets) {
  struct Shot {
    const char* what;
    double y;
  };
  const Shot shots[] = {{"upright stand", 200}, {"barrel back", 385}};
  for (const auto& s : shots) {
    SCOPED_TRACE(s.what);
    w.press(10, s.y);
    auto bullet = toss_test::newestBullet(*scene);
    ASSERT_TRUE(bullet);
    for (int f = 0; f < 60 && !bullet->removed(); ++f) w.engine.runFrame();
    EXPECT_TRUE(bullet->removed());
    EXPECT_LT(bullet->x, 800) << "stopped at the target, not at the wall";
  }
}

TEST_F(BarrelShotTest, ACanDroppedIntoTheBarrelStaysThere) {
  auto can = buildCanAt(708, 240);
  w.advance(8000);  // it bounces a while (bounce 0.5), then settles on the bottom
  ASSERT_FALSE(can->removed());
  EXPECT_NEAR(can->x, 720, 30);
  EXPECT_GT(can->y, 340) << "inside, below the rim";
  EXPECT_LT(can->y, 440);
  EXPECT_NEAR(w.engine.physics().bodyOf(can.get()).linearVelocity().y, 0, 5);
}

TEST_F(BarrelShotTest, ACanThatMeetsTheStandIsNotRemoved) {
  auto can = buildCanAt(775, 20);
  w.advance(400);
  EXPECT_FALSE(can->removed());
  EXPECT_LT(can->contentBounds().yMax, 80) << "stopped by the stand's top end";
}

}  // namespace
