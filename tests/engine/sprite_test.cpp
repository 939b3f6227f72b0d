// Sprite animation: frame stepping at 30 per second, play once, centred scaling.
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Drives a nine-image animation through the engine's virtual clock and checks which frame shows,
// when playing ends and whether the sprite leaves its group. The fixture builds an engine, a group
// on its stage and the sprite inside that group. Time moves only when a test calls runFrame or
// advance, so each expected frame follows from the elapsed milliseconds.
std::vector<std::string> explosionFrames() {
  std::vector<std::string> f;
  for (int i = 1; i <= 9; ++i) f.push_back("explode" + std::to_string(i) + ".png");
  return f;
}

class SpriteTest : public ::testing::Test {
 protected:
  eng::Engine engine{eng::EngineOptions{}};
  eng::GroupPtr scene = eng::newGroup(&engine.stage());
  // Members are built in declaration order, so engine and scene must stay above the sprite that
  // uses them.
  eng::SpritePtr blast = eng::newSpriteAnimation(engine, scene.get(), explosionFrames(), 100, 100);
};

TEST_F(SpriteTest, PlayOnceStepsAtThirtyFramesASecondAndStaysOnTheLast) {
  blast->stopAt(1);
  blast->play(1, 9, 1);
  struct Step {
    int engineFrames;  // 1/60 s each
    int frame;
  };
  // Frame n shows from (n - 1) * 33.3 ms; the ninth ends at 300 ms.
  std::vector<Step> steps = {{1, 1}, {2, 2}, {6, 4}, {15, 8}, {16, 9}, {17, 9}};
  // Engine frame 6 is 100 ms, three whole steps of 33.3 ms, so frame 4 shows. Engine frame 15 is
  // 250 ms, seven and a half steps, so frame 8 shows.
  for (const Step& s : steps) {
    while (engine.frameCount() < s.engineFrames) engine.runFrame();
    EXPECT_EQ(blast->frame(), s.frame) << "at " << engine.now() << " ms";
    EXPECT_EQ(blast->file, "explode" + std::to_string(s.frame) + ".png");
    EXPECT_TRUE(blast->playing());
  }
  // This is the 18th engine frame, exactly 300 ms.
  engine.runFrame();
  EXPECT_FALSE(blast->playing()) << "nine frames take 300 ms";
  engine.advance(500);
  EXPECT_EQ(blast->frame(), 9);
  EXPECT_FALSE(blast->removed());
  EXPECT_EQ(blast->parent(), scene.get());
  EXPECT_TRUE(blast->visible);
}

TEST_F(SpriteTest, RepeatsAndRemovalOnlyWhenAsked) {
  blast->play(1, 3, 2);
  engine.advance(100);  // one pass of three frames
  // The second pass has just begun, so the first frame shows again.
  EXPECT_EQ(blast->frame(), 1);
  EXPECT_TRUE(blast->playing());
  engine.advance(100);
  EXPECT_FALSE(blast->playing());
  EXPECT_EQ(blast->frame(), 3);

  auto weak = std::weak_ptr<eng::SpriteAnimation>(blast);
  blast->play(9, 7, 1, true);  // backwards, then gone
  // 50 ms is one and a half steps down from 9, which gives 8.
  engine.advance(50);
  EXPECT_EQ(blast->frame(), 8);
  // The test's own reference must go first, or the weak pointer could not expire when the sprite
  // is removed.
  blast.reset();
  engine.advance(100);
  EXPECT_EQ(scene->numChildren(), 0u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(SpriteTest, SetFrameShowsItWithoutPlaying) {
  blast->setFrame(5);
  engine.advance(500);
  EXPECT_EQ(blast->frame(), 5);
  EXPECT_EQ(blast->file, "explode5.png");
  EXPECT_FALSE(blast->playing());

  blast->play(1, 9, 1);
  engine.advance(100);
  // At 100 ms the play had reached frame 4, so showing 2 proves the stop took effect.
  blast->stopAt(2);  // stops a running play
  engine.advance(200);
  EXPECT_EQ(blast->frame(), 2);
}

TEST_F(SpriteTest, ScaleKeepsTheCentre) {
  scene->x = 12;  // the blast is placed in the scene group's coordinates
  blast->x = 300;
  blast->y = 200;
  for (double size : {100.0, 148.0}) {
    blast->xScale = blast->yScale = size / 100;
    eng::Bounds b = blast->contentBounds();
    EXPECT_NEAR(b.width(), size, 1e-9);
    EXPECT_NEAR(b.height(), size, 1e-9);
    // The group's 12 plus the sprite's 300 gives 312 at both sizes; the group has no y offset, so
    // y stays 200.
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 312, 1e-9);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, 200, 1e-9);
  }
}

}  // namespace
