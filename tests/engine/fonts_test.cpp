// Font name resolution, text measurement and the real measure hooks.
#include "engine/fonts.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/temp_dir.h"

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
  eng::Fonts fonts;
  for (const char* name : {"Helvetica-Bold", "DroidSans-Bold", "NoSuchFamilyAnywhere-Bold"}) {
    const eng::FontFace& f = fonts.resolve(name);
    EXPECT_FALSE(f.file.empty()) << name;
    EXPECT_TRUE(isBold(f)) << name << " gave " << f.family << " " << f.style;
    EXPECT_NE(fonts.open(name, 20), nullptr) << name;
  }
}

// Helvetica is seldom installed under its own name; fontconfig maps it to a face
// drawn to its metrics (Liberation Sans, Nimbus Sans, Arimo, TeX Gyre Heros...),
// whichever the machine has, and the labels are laid out for those widths. Each
// glyph's advance is checked against Helvetica Bold's width in thousandths of the
// em, measured at 1000 pixels so that one pixel is one unit: the twins match to the
// unit, and scaling a face of another em size rounds by at most one. A face of
// another design misses by tens of units (DejaVu Sans Bold's "A" is 774), and so
// does the regular weight ("b" 556, "r" 333).
TEST(FontResolve, HelveticaBoldIsAFaceWithHelveticaBoldsWidths) {
  struct Width {
    char32_t glyph;
    int units;
  };
  const Width helveticaBold[] = {
      {'A', 722}, {'B', 722}, {'C', 722}, {'D', 722}, {'E', 667}, {'F', 611}, {'G', 778}, {'H', 722},
      {'I', 278}, {'J', 556}, {'K', 722}, {'L', 611}, {'M', 833}, {'N', 722}, {'O', 778}, {'P', 667},
      {'Q', 778}, {'R', 722}, {'S', 667}, {'T', 611}, {'U', 722}, {'V', 667}, {'W', 944}, {'X', 667},
      {'Y', 667}, {'Z', 611}, {'a', 556}, {'b', 611}, {'c', 556}, {'d', 611}, {'e', 556}, {'f', 333},
      {'g', 611}, {'h', 611}, {'i', 278}, {'l', 278}, {'m', 889}, {'n', 611}, {'o', 611}, {'p', 611},
      {'r', 389}, {'s', 556}, {'t', 333}, {'u', 611}, {'w', 778}, {'y', 556}, {'0', 556}, {'1', 556},
      {'5', 556}, {'7', 556}, {' ', 278}, {':', 333},
  };
  eng::Fonts fonts;
  const eng::FontFace& f = fonts.resolve("Helvetica-Bold");
  SCOPED_TRACE(f.family + " " + f.style + " in " + f.file);
  EXPECT_TRUE(isBold(f));
  TTF_Font* font = fonts.open("Helvetica-Bold", 1000);
  ASSERT_NE(font, nullptr);
  std::string misses;
  for (const auto& w : helveticaBold) {
    int minX, maxX, minY, maxY, advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(font, w.glyph, &minX, &maxX, &minY, &maxY, &advance), 0);
    if (std::abs(advance - w.units) > 1)
      misses += std::string(" '") + static_cast<char>(w.glyph) + "' " + std::to_string(advance) + " for " +
                std::to_string(w.units) + ";";
  }
  EXPECT_EQ(misses, "");
}

// The same name gives the same face however often and in however many engines it
// is asked for, so a label measured in one run measures the same in the next.
TEST(FontResolve, HelveticaBoldResolvesToOneFaceEveryTime) {
  eng::Fonts first, second;
  const eng::FontFace a = first.resolve("Helvetica-Bold");
  ASSERT_FALSE(a.file.empty());
  for (eng::Fonts* fonts : {&first, &second, &first}) {
    const eng::FontFace& b = fonts->resolve("Helvetica-Bold");
    EXPECT_EQ(b.file, a.file);
    EXPECT_EQ(b.family, a.family);
    EXPECT_EQ(b.style, a.style);
  }
  EXPECT_EQ(first.measureText("Helvetica-Bold", 24, "SETUP 16").x,
            second.measureText("Helvetica-Bold", 24, "SETUP 16").x);
}

// The stand-ins are the caller's: a missing family takes the one it is given, in
// its own style, however its name is spaced; without one it takes fontconfig's guess.
TEST(FontResolve, AMissingFamilyTakesTheStandInItIsGiven) {
  eng::Fonts plain;
  eng::Fonts standIn(std::vector<eng::FontStandIn>{{"No Such Family Anywhere", "DejaVu Sans Condensed"}});
  const std::string condensed = standIn.resolve("DejaVu Sans Condensed-Bold").file;
  ASSERT_NE(condensed.find("Condensed"), std::string::npos) << condensed;
  EXPECT_EQ(standIn.resolve("NoSuchFamilyAnywhere-Bold").file, condensed);
  EXPECT_EQ(plain.resolve("NoSuchFamilyAnywhere-Bold").file.find("Condensed"), std::string::npos);
  // An installed family keeps its own face.
  eng::Fonts helvetica(std::vector<eng::FontStandIn>{{"Liberation Sans", "DejaVu Sans Condensed"}});
  EXPECT_EQ(helvetica.resolve("Liberation Sans-Bold").file, plain.resolve("Liberation Sans-Bold").file);
}

TEST(FontCache, SameFileAndSizeShareOneFont) {
  eng::Fonts fonts;
  EXPECT_EQ(fonts.open("Helvetica-Bold", 24), fonts.open("Helvetica-Bold", 24));
  EXPECT_NE(fonts.open("Helvetica-Bold", 24), fonts.open("Helvetica-Bold", 25));
}

TEST(MeasureText, GrowsWithSizeAndLength) {
  eng::Fonts fonts;
  eng::Vec2 small = fonts.measureText("Helvetica-Bold", 20, "Score 100");
  eng::Vec2 big = fonts.measureText("Helvetica-Bold", 40, "Score 100");
  eng::Vec2 longer = fonts.measureText("Helvetica-Bold", 20, "Score 100000");
  EXPECT_GT(small.x, 0);
  EXPECT_GT(small.y, 0);
  EXPECT_NEAR(big.x / small.x, 2.0, 0.2);
  EXPECT_NEAR(big.y / small.y, 2.0, 0.2);
  EXPECT_GT(longer.x, small.x);
  EXPECT_DOUBLE_EQ(longer.y, small.y);  // the line height, whatever the text
}

TEST(MeasureText, EmptyTextHasLineHeightOnly) {
  eng::Vec2 e = eng::Fonts().measureText("Helvetica-Bold", 30, "");
  EXPECT_EQ(e.x, 0);
  EXPECT_GT(e.y, 25);
}

// An engine whose asset folder holds the images written by the test.
class RealMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "images" / "libs" / "gate");
    eng::EngineOptions o;
    o.assetsDir = dir_.string();
    engine_ = std::make_unique<eng::Engine>(o);
  }
  void TearDown() override { engine_.reset(); }
  void writePng(const std::string& rel, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "images" / rel).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  eng::Engine& engine() { return *engine_; }
  testing_app::TempDir folder_;
  const std::filesystem::path& dir_ = folder_.path();
  std::unique_ptr<eng::Engine> engine_;
};

TEST_F(RealMeasure, ImagesTakeTheirPixelSizeFromTheFile) {
  writePng("can.png", 24, 40);
  writePng("libs/gate/pass.png", 233, 7);
  auto can = eng::newImage(engine(), nullptr, "can.png");
  auto pass = eng::newImage(engine(), nullptr, "libs/gate/pass.png", 10, 20);
  EXPECT_EQ(can->width, 24);
  EXPECT_EQ(can->height, 40);
  EXPECT_EQ(pass->width, 233);
  EXPECT_EQ(pass->height, 7);
  EXPECT_DOUBLE_EQ(pass->contentBounds().xMin, 10);
}

TEST_F(RealMeasure, MissingImageIsAPlaceholderSquareAndLogsOnce) {
  const std::string file = "nowhere.png";
  size_t before = eng::console().lines().size();
  auto a = eng::newImage(engine(), nullptr, file);
  auto b = eng::newImage(engine(), nullptr, file);
  EXPECT_EQ(a->width, eng::kMissingImageSize);
  EXPECT_EQ(a->height, eng::kMissingImageSize);
  EXPECT_EQ(b->width, eng::kMissingImageSize);
  ASSERT_EQ(eng::console().lines().size(), before + 1);
  EXPECT_NE(eng::console().lines().back().find(file), std::string::npos);
}

TEST_F(RealMeasure, TextLabelsAreMeasuredWithTheRealFont) {
  auto t = eng::newText(engine(), nullptr, "Game Over", 0, 0, "Helvetica-Bold", 36);
  eng::Vec2 m = engine().fonts().measureText("Helvetica-Bold", 36, "Game Over");
  EXPECT_DOUBLE_EQ(t->width, m.x);
  EXPECT_DOUBLE_EQ(t->height, m.y);
  t->setText("Game Over!!!");
  EXPECT_GT(t->width, m.x);
}

}  // namespace
