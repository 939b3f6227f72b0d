// Font name resolution, text measurement and the real measure hooks.
#include "engine/fonts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets.h"
#include "engine/display.h"
#include "engine/log.h"

namespace {

// Looks for a substring, so a style such as "Bold Italic" counts as bold too. The match is
// case-sensitive.
bool isBold(const eng::FontFace& f) { return f.style.find("Bold") != std::string::npos; }

// The split is at the last hyphen, so "Liberation-Sans-Italic" keeps the hyphen inside its family.
// A name that already has a colon passes through unchanged, and so does one whose hyphen comes
// first or last, since the family or the style would be empty.
TEST(FontPattern, SplitsFamilyAndStyle) {
  struct Case {
    const char* name;
    const char* pattern;
  } cases[] = {
      {"Helvetica-Bold", "Helvetica:style=Bold"},
      {"DroidSans-Bold", "DroidSans:style=Bold"},
      {"Liberation-Sans-Italic", "Liberation-Sans:style=Italic"},
      {"Helvetica", "Helvetica"},
      {"sans-serif:bold", "sans-serif:bold"},
      {"-Bold", "-Bold"},
      {"Helvetica-", "Helvetica-"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::fontPattern(c.name), c.pattern) << c.name;
}

TEST(FontResolve, GameFontsGiveABoldFace) {
  // The last name matches no installed family, so it checks that the fallback still honours the
  // bold style and yields a file that opens.
  for (const char* name : {"Helvetica-Bold", "DroidSans-Bold", "NoSuchFamilyAnywhere-Bold"}) {
    const eng::FontFace& f = eng::resolveFont(name);
    EXPECT_FALSE(f.file.empty()) << name;
    EXPECT_TRUE(isBold(f)) << name << " gave " << f.family << " " << f.style;
    EXPECT_NE(eng::openFont(name, 20), nullptr) << name;
  }
}

TEST(FontResolve, HelveticaMapsToItsMetricTwin) {
  const eng::FontFace& f = eng::resolveFont("Helvetica-Bold");
  // fonts-liberation ships the metric-compatible stand-in for Helvetica.
  EXPECT_TRUE(f.family == "Liberation Sans" || f.family == "Helvetica") << f.family;
  // Stricter than isBold: an italic bold face would fail here.
  EXPECT_EQ(f.style, "Bold");
}

TEST(FontCache, SameFileAndSizeShareOneFont) {
  EXPECT_EQ(eng::openFont("Helvetica-Bold", 24), eng::openFont("Helvetica-Bold", 24));
  // The size is part of the cache key. This also catches a failed open, since two null results
  // would compare equal.
  EXPECT_NE(eng::openFont("Helvetica-Bold", 24), eng::openFont("Helvetica-Bold", 25));
}

TEST(MeasureText, GrowsWithSizeAndLength) {
  eng::Vec2 small = eng::measureText("Helvetica-Bold", 20, "Score 100");
  eng::Vec2 big = eng::measureText("Helvetica-Bold", 40, "Score 100");
  eng::Vec2 longer = eng::measureText("Helvetica-Bold", 20, "Score 100000");
  EXPECT_GT(small.x, 0);
  EXPECT_GT(small.y, 0);
  // Glyph sizes are rounded to pixels, so doubling the font size need not double the text exactly;
  // 1.8 to 2.2 passes.
  EXPECT_NEAR(big.x / small.x, 2.0, 0.2);
  EXPECT_NEAR(big.y / small.y, 2.0, 0.2);
  EXPECT_GT(longer.x, small.x);
  EXPECT_DOUBLE_EQ(longer.y, small.y);  // the line height, whatever the text
}

TEST(MeasureText, EmptyTextHasLineHeightOnly) {
  eng::Vec2 e = eng::measureText("Helvetica-Bold", 30, "");
  EXPECT_EQ(e.x, 0);
  EXPECT_GT(e.y, 25);
}

// Installs the real measures and puts back whatever the other tests use.
class RealMeasure : public ::testing::Test {
 protected:
  // The current hooks are saved before installMeasure replaces them, because they are shared by
  // the whole process. The process id in the directory name keeps test runs side by side from
  // sharing files, and the subdirectories are made here because saving a PNG does not create them.
  void SetUp() override {
    saved_ = eng::measure();
    dir_ = std::filesystem::temp_directory_path() / ("plinkaroo-measure-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "libs" / "gate");
    eng::installMeasure(dir_.string());
  }
  // The hooks go back first, so that later tests do not measure against a directory that has been
  // deleted.
  void TearDown() override {
    eng::measure() = saved_;
    std::filesystem::remove_all(dir_);
  }
  // Writes a blank image at a path relative to dir_. It returns void because the ASSERT macros
  // need that; a failed one leaves this helper but does not stop the calling test.
  void writePng(const std::string& rel, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / rel).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  eng::Measure saved_;
  std::filesystem::path dir_;
};

TEST_F(RealMeasure, ImagesTakeTheirPixelSizeFromTheFile) {
  writePng("can.png", 24, 40);
  writePng("libs/gate/pass.png", 233, 7);
  auto can = eng::newImage(nullptr, "can.png");
  auto pass = eng::newImage(nullptr, "libs/gate/pass.png", 10, 20);
  EXPECT_EQ(can->width, 24);
  EXPECT_EQ(can->height, 40);
  EXPECT_EQ(pass->width, 233);
  EXPECT_EQ(pass->height, 7);
  // A position given at creation is the top-left corner. Were it the centre, the left edge would
  // be 10 - 116.5 = -106.5.
  EXPECT_DOUBLE_EQ(pass->contentBounds().xMin, 10);
}

TEST_F(RealMeasure, MissingImageIsAPlaceholderSquareAndLogsOnce) {
  // Sizes are cached per process: a fresh name for every run of the test.
  static int run = 0;
  const std::string file = "nowhere-" + std::to_string(::getpid()) + "-" + std::to_string(++run) + ".png";
  // The console is shared with other tests, so only the growth in its line count is checked. The
  // second image of the same name must add no line of its own.
  size_t before = eng::console().lines().size();
  auto a = eng::newImage(nullptr, file);
  auto b = eng::newImage(nullptr, file);
  EXPECT_EQ(a->width, eng::kMissingImageSize);
  EXPECT_EQ(a->height, eng::kMissingImageSize);
  EXPECT_EQ(b->width, eng::kMissingImageSize);
  ASSERT_EQ(eng::console().lines().size(), before + 1);
  EXPECT_NE(eng::console().lines().back().find(file), std::string::npos);
}

TEST_F(RealMeasure, TextLabelsAreMeasuredWithTheRealFont) {
  auto t = eng::newText(nullptr, "Game Over", 0, 0, "Helvetica-Bold", 36);
  eng::Vec2 m = eng::measureText("Helvetica-Bold", 36, "Game Over");
  // Both sides come from the same measurement, so they are compared without a wider tolerance.
  EXPECT_DOUBLE_EQ(t->width, m.x);
  EXPECT_DOUBLE_EQ(t->height, m.y);
  t->setText("Game Over!!!");
  EXPECT_GT(t->width, m.x);
}

}  // namespace
