// A bullet that reaches a stand and a bomb in the same step: the stand's handler
// removes it, and with it the scene group's last reference, yet the bomb still
// hears of it and goes off. Nothing here holds the bullet, as nothing does in play.
#include <gtest/gtest.h>

#include "bomb_fixture.h"

namespace {

using bomb_test::bombNamed;
using bomb_test::BombWorld;
using bomb_test::bulletAt;
using range_test::blasts;

struct EdgeCase {
  const char* scene;
  const char* bomb;
  double x, y;  // bullet centre: over the bomb's foot and the stand's top edge
};

TEST(StandAndBombInOneStep, BulletTakenByTheStandStillSetsTheBombOff) {
  const EdgeCase cases[] = {
      {"level10", "bomb1", 530, 481},  // plain bomb on stand A
      {"level11", "bomb", 727, 420},   // blast bomb on stand-1
      {"level12", "bomb", 732, 420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    BombWorld w;
    auto& s = w.enter(c.scene);
    std::weak_ptr<eng::DisplayObject> bullet = bulletAt(s, c.x, c.y);
    ASSERT_FALSE(bullet.expired()) << "the scene group holds it";
    w.engine.runFrame();
    EXPECT_TRUE(bullet.expired() || bullet.lock()->removed());
    EXPECT_EQ(blasts(s.group()).size(), 1u);
    EXPECT_EQ(w.plays("explosion.wav"), 1);
    w.engine.advance(50);  // a blast bomb gives way to its circle after 10 ms
    EXPECT_FALSE(bombNamed(s.group(), c.bomb)) << "the bomb has gone";
    EXPECT_FALSE(s.stands().front()->removed());
  }
}

TEST(StandAndBombInOneStep, Setup11ShotAtTheStandsEdgeBesideTheBombExplodes) {
  // Real play, no other input: these shots reach the stand's corner and the bomb's
  // foot in one step.
  for (double touchY : {377.75, 378.0}) {
    SCOPED_TRACE(touchY);
    BombWorld w;
    auto& s = w.enter("level11");
    w.press(300, touchY);
    ASSERT_EQ(s.bulletCount(), 1u);
    ASSERT_TRUE(w.runUntil([&] { return s.bulletCount() == 0; }, 2000));
    w.engine.advance(50);
    EXPECT_EQ(blasts(s.group()).size(), 1u);
    EXPECT_EQ(w.plays("explosion.wav"), 1);
    EXPECT_FALSE(bombNamed(s.group(), "bomb")) << "the bomb has gone";
  }
}

}  // namespace
