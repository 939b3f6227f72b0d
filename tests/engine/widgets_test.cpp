// Image buttons and labels.
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ButtonSpec s;
    s.id = "okButtonID";
    s.defaultFile = "up.png";
    s.overFile = "down.png";
    s.width = 100;
    s.height = 40;
    s.label = "OK";
    s.onEvent = [this](const eng::ButtonEvent& ev) { events.push_back(ev.phase); };
    button = eng::newButton(e, &e.stage(), s);
    button->x = 200;
    button->y = 100;  // centred there: spans 150..250 x 80..120
    screen = e.touches().addScreenListener([this](const eng::TouchEvent&) {
      events.push_back("screen");
      return true;
    });
  }
  void touch(eng::TouchPhase p, double x, double y) {
    e.queueTouch(1, p, x, y);
    e.runFrame();
  }
  eng::Engine e{eng::EngineOptions{}};
  std::shared_ptr<eng::ImageButton> button;
  eng::ListenerHandle screen;
  std::vector<std::string> events;
};

TEST_F(ButtonTest, ImagesAreCentredOnTheOrigin) {
  auto b = button->normalImage()->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 150);
  EXPECT_DOUBLE_EQ(b.yMax, 120);
  EXPECT_FALSE(button->pressedImage()->visible);
  EXPECT_EQ(button->id, "okButtonID");
}

// Leaving the button clears the pressed state without ending the touch, and coming back sets it
// again, so x 200, 400, 210 reads pressed, not pressed, pressed. Neither move adds to the log.
TEST_F(ButtonTest, ReleaseOnlyWhenTheTouchEndsInside) {
  touch(eng::TouchPhase::Began, 200, 100);
  EXPECT_TRUE(button->pressed());
  touch(eng::TouchPhase::Moved, 400, 100);
  EXPECT_FALSE(button->pressed());
  touch(eng::TouchPhase::Moved, 210, 100);
  EXPECT_TRUE(button->pressed());
  touch(eng::TouchPhase::Ended, 210, 100);
  EXPECT_FALSE(button->pressed());
  touch(eng::TouchPhase::Began, 200, 100);
  touch(eng::TouchPhase::Ended, 400, 300);  // outside: no release, and not the screen's
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "press"}));
}

// The touch at the button's centre falls through to the screen listener instead.
TEST_F(ButtonTest, HiddenButtonTakesNoTouches) {
  button->visible = false;
  touch(eng::TouchPhase::Began, 200, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"screen"}));
}

TEST_F(ButtonTest, TopLeftReferencePointPlacesTheBoundsCorner) {
  // From here x and y name the corner of the bounds. Read as the centre, x 10 would put xMin at 10
  // - 50 = -40.
  button->setReferencePoint(eng::RefPoint::TopLeft);
  button->x = 10;
  button->y = 20;
  auto b = button->contentBounds();
  EXPECT_NEAR(b.xMin, 10, 1e-9);
  EXPECT_NEAR(b.yMin, 20, 1e-9);
}

struct AlignCase {
  eng::Align align;
  const char* text;
};

class LabelAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelAlign, TextStaysAlignedAfterAChange) {
  eng::Engine e{eng::EngineOptions{}};
  auto label = eng::newLabel(e, nullptr, "short", 0, 0, 320, 35, "Helvetica-Bold", 40, {255, 255, 255, 255},
                             GetParam().align);
  label->x = 20;
  label->y = 5;
  label->setText(GetParam().text);
  auto b = label->textObject()->contentBounds();
  EXPECT_NEAR(b.yMin, 5, 1e-9);  // the top edge stays on the bounds' top
  switch (GetParam().align) {
    case eng::Align::Left:
      EXPECT_NEAR(b.xMin, 20, 1e-9);
      break;
    case eng::Align::Center:
      EXPECT_NEAR((b.xMin + b.xMax) / 2, 20 + 160, 1e-9);
      break;
    case eng::Align::Right:
      EXPECT_NEAR(b.xMax, 20 + 320, 1e-9);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlign,
                         ::testing::Values(AlignCase{eng::Align::Left, "Bullets: 12"},
                                           AlignCase{eng::Align::Center, "Cans hit: 100"},
                                           AlignCase{eng::Align::Right, "x"}));

}  // namespace
