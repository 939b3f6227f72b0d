// Letterboxing, window points, audio bookkeeping, random numbers, alerts and scripts.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/script.h"

namespace {

// Exercises engine services directly or through an Engine built from default options, with no
// window. Two tables feed parameterised tests, one of screen sizes and one of faulty scripts. In
// the alert and touch tests order matters: a touch or an answer goes in first, runFrame delivers
// it, and only then is the listener's record checked. Each test builds its own objects, so none
// depends on another having run.
struct Letterbox {
  int w, h;
  double scale, originX, originY, actualW, actualH;
};

class LetterboxTest : public ::testing::TestWithParam<Letterbox> {};

TEST_P(LetterboxTest, OffsetsFollowTheAspect) {
  const auto& c = GetParam();
  eng::ContentArea area(c.w, c.h);
  // The scale is the smaller of the two ratios: for 1920 x 1080, 1920 / 1024 = 1.875 and 1080 /
  // 600 = 1.8 give 1.8. The screen then spans 1920 / 1.8 = 1066.67 units, and half the excess over
  // 1024 puts the origin at -21.33.
  EXPECT_NEAR(area.scale, c.scale, 1e-9);
  EXPECT_NEAR(area.screenOriginX, c.originX, 1e-9);
  EXPECT_NEAR(area.screenOriginY, c.originY, 1e-9);
  EXPECT_NEAR(area.actualWidth, c.actualW, 1e-9);
  EXPECT_NEAR(area.actualHeight, c.actualH, 1e-9);
  auto corner = area.toPixels({area.screenOriginX, area.screenOriginY});
  EXPECT_NEAR(corner.x, 0, 1e-9);
  EXPECT_NEAR(corner.y, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterboxTest,
                         ::testing::Values(Letterbox{1024, 600, 1, 0, 0, 1024, 600},
                                           Letterbox{1280, 600, 1, -128, 0, 1280, 600},  // wider
                                           Letterbox{1024, 768, 1, 0, -84, 1024, 768},   // taller (4:3)
                                           Letterbox{2048, 1200, 2, 0, 0, 1024, 600},    // same shape
                                           Letterbox{1920, 1080, 1.8, -21.333333333333332, 0,
                                                     1066.6666666666667, 600}));

// A window shows the screen's picture scaled to fit whatever size it has; its points
// map back through that fit, and through the display's pixels per point.
TEST(WindowPoints, MapToContentThroughThePictureAndThePixelDensity) {
  struct Case {
    const char* what;
    int screenW, screenH;  // the content area's pixels, fixed for the run
    int pointsW, pointsH, pixelsW, pixelsH;
    double px, py;  // the window point
    bool onPicture;
    double cx, cy;
  } cases[] = {
      {"same size", 1024, 600, 1024, 600, 1024, 600, 512, 300, true, 512, 300},
      {"same size, far corner", 1024, 600, 1024, 600, 1024, 600, 1023.5, 599.5, true, 1023.5, 599.5},
      {"two pixels a point", 1024, 600, 1024, 600, 2048, 1200, 1023, 599, true, 1023, 599},
      {"two pixels a point, taller", 1024, 600, 1024, 800, 2048, 1600, 512, 100, true, 512, 0},
      {"two pixels a point, taller, top bar", 1024, 600, 1024, 800, 2048, 1600, 512, 99.75, false, 512,
       -0.25},
      {"two pixels a point, taller, bottom bar", 1024, 600, 1024, 800, 2048, 1600, 512, 700, false, 512, 600},
      {"wider", 1024, 600, 2048, 600, 2048, 600, 512, 0, true, 0, 0},
      {"wider, left bar", 1024, 600, 2048, 600, 2048, 600, 511, 0, false, -1, 0},
      {"wider, right bar", 1024, 600, 2048, 600, 2048, 600, 1536, 0, false, 1024, 0},
      {"smaller", 1024, 600, 512, 600, 512, 600, 256, 300, true, 512, 300},
      {"a screen with margins", 1280, 600, 1280, 800, 1280, 800, 0, 100, true, -128, 0},
      {"a screen with margins, bottom bar", 1280, 600, 1280, 800, 1280, 800, 1279, 700, false, 1151, 600},
      {"a screen twice the content", 2048, 1200, 2048, 1200, 4096, 2400, 1024, 600, true, 512, 300},
      {"no pixel size known: the points", 1024, 600, 1024, 800, 0, 0, 512, 400, true, 512, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::ContentArea area(c.screenW, c.screenH);
    eng::WindowPoint p = eng::windowToContent(area, {c.px, c.py}, c.pointsW, c.pointsH, c.pixelsW, c.pixelsH);
    EXPECT_EQ(p.onPicture, c.onPicture);
    EXPECT_NEAR(p.content.x, c.cx, 1e-9);
    EXPECT_NEAR(p.content.y, c.cy, 1e-9);
  }
}

TEST(Audio, RecordsPlaysAndVolumesWithoutADevice) {
  eng::Audio audio;
  auto s = audio.load("shot.wav");
  audio.play(s);
  audio.play(s);
  audio.setMasterVolume(0);
  audio.setVolume(0);
  EXPECT_EQ(audio.playCounts().at("shot.wav"), 2);
  EXPECT_EQ(audio.loadedNames(), std::vector<std::string>{"shot.wav"});
  EXPECT_DOUBLE_EQ(audio.masterVolume(), 0);
  EXPECT_DOUBLE_EQ(audio.volume(), 0);
  // Volumes above 1 are cut to 1.
  audio.setVolume(3);
  EXPECT_DOUBLE_EQ(audio.volume(), 1);
  // Releasing also empties the handle passed in, which the next line relies on.
  audio.release(s);
  EXPECT_FALSE(s);
  EXPECT_TRUE(audio.loadedNames().empty());
}

TEST(Random, WholeNumbersStayWithinTruncatedBounds) {
  eng::Random r;
  r.seed(7);
  for (int i = 0; i < 2000; ++i) {
    long v = r.whole(1.5, 4.9);  // bounds cut to 1 and 4
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 4);
    // The second argument is no upper limit: with 10 and 2 the values run from 10 up to, but not
    // including, 18.
    double x = r.inRange(10, 2);
    EXPECT_GE(x, 10);
    EXPECT_LT(x, 18);
    double u = r.real();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
  }
  // Halves go up here; rounding to even would give 2.
  EXPECT_EQ(eng::nearestWhole(2.5), 3);
  EXPECT_EQ(eng::nearestWhole(-2.4), -2);
}

TEST(Alerts, AnswersArriveOnTheNextFrame) {
  eng::Engine e{eng::EngineOptions{}};
  std::vector<std::string> got;
  auto id = e.alerts().show("HELP", "msg", {"Close"}, [&](const eng::AlertEvent& ev) {
    got.push_back(ev.action + std::to_string(ev.index));
  });
  ASSERT_NE(e.alerts().top(), nullptr);
  // Buttons count from 1. The answer is accepted now, but the callback waits for runFrame, so got
  // is still empty on the next line.
  EXPECT_TRUE(e.alerts().answer(1));
  EXPECT_TRUE(got.empty());
  e.runFrame();
  EXPECT_EQ(got, std::vector<std::string>{"clicked1"});
  e.alerts().show("T", "m", {"A", "B"}, [&](const eng::AlertEvent& ev) { got.push_back(ev.action); });
  e.alerts().cancel(e.alerts().top()->id);
  e.alerts().cancel(id);  // long gone: nothing
  e.runFrame();
  EXPECT_EQ(got.back(), "cancelled");
  EXPECT_EQ(e.alerts().top(), nullptr);
}

TEST(Alerts, TheDialogIsModal) {
  eng::Engine e{eng::EngineOptions{}};
  int screen = 0;
  auto l = e.touches().addScreenListener([&](const eng::TouchEvent&) { return ++screen > 0; });
  e.alerts().show("T", "m", {"OK"}, nullptr);
  e.runFrame();
  e.queueTouch(0, eng::TouchPhase::Began, 5, 5);
  e.runFrame();
  // The touch was delivered while the dialog was up, so the screen listener must not have counted
  // it.
  EXPECT_EQ(screen, 0);
  e.alerts().answer(1);
  e.runFrame();
  e.runFrame();
  e.queueTouch(0, eng::TouchPhase::Began, 5, 5);
  e.runFrame();
  EXPECT_EQ(screen, 1);
}

struct BadLine {
  const char* script;
  int line;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, BadLineStopsWithItsNumber) {
  eng::Engine e{eng::EngineOptions{}};
  std::istringstream in(GetParam().script);
  auto r = eng::runScript(e, in, {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, GetParam().line);
  EXPECT_FALSE(r.message.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptErrors,
                         ::testing::Values(BadLine{"advance 10\nfly away\n", 2},
                                           BadLine{"# comment\n\nadvance ten\n", 3},
                                           BadLine{"touch 1 pressed 3 4\n", 1}, BadLine{"tap 4\n", 1},
                                           BadLine{"alert 1\n", 1}, BadLine{"key back sideways\n", 1}));

TEST(Script, DrivesTheClockAndTouches) {
  eng::Engine e{eng::EngineOptions{}};
  std::vector<std::string> got;
  auto l = e.touches().addScreenListener([&](const eng::TouchEvent& ev) {
    got.push_back(std::string(eng::phaseName(ev.phase)) + "@" + std::to_string(static_cast<int>(ev.x)));
    return true;
  });
  std::istringstream in("advance 100 # skip\ntap 30 40\ntouch 2 began 7 8\nadvance 20\nquit\nadvance 999\n");
  auto r = eng::runScript(e, in, {});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(got, (std::vector<std::string>{"began@30", "ended@30", "began@7"}));
  // The advances before quit add up to 120 ms; had the 999 after it run, the clock would be far
  // past 200.
  EXPECT_LT(e.now(), 200);
}

}  // namespace
