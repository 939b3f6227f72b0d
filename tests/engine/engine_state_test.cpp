// Two engines side by side share no state: random numbers, measuring, fonts and
// the image size cache each belong to one engine.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<double> draws(eng::Random& r, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(r.real());
  return out;
}

eng::EngineOptions seeded(uint64_t seed) {
  eng::EngineOptions o;
  o.seed = seed;
  return o;
}

TEST(EngineRandom, ASeedDecidesThatEnginesNumbersAlone) {
  eng::Random seven(7), ninetyNine(99);
  const std::vector<double> fromSeven = draws(seven, 6), fromNinetyNine = draws(ninetyNine, 6);
  ASSERT_NE(fromSeven, fromNinetyNine);

  eng::Engine a(seeded(7)), b(seeded(7));
  std::vector<double> seenByB;
  // Reseeding a and drawing from it between b's draws leaves b's sequence alone.
  seenByB.push_back(b.random().real());
  a.random().seed(99);
  std::vector<double> seenByA = draws(a.random(), 3);
  seenByB.push_back(b.random().real());
  for (double d : draws(a.random(), 3)) seenByA.push_back(d);
  for (double d : draws(b.random(), 4)) seenByB.push_back(d);
  EXPECT_EQ(seenByA, fromNinetyNine);
  EXPECT_EQ(seenByB, fromSeven);

  // An unseeded engine beside them draws from its own generator too.
  eng::Engine unseeded{eng::EngineOptions{}};
  draws(unseeded.random(), 100);
  eng::Engine c(seeded(7));
  EXPECT_EQ(draws(c.random(), 6), fromSeven);
}

// Two asset folders holding a "can.png" of different sizes, and an engine on each.
class TwoFolders : public ::testing::Test {
 protected:
  TwoFolders() : root_(folder_.path()) {
    for (const char* d : {"a/images", "b/images"}) fs::create_directories(root_ / d);
    writePng("a", "can.png", 24, 40);
    writePng("b", "can.png", 50, 10);
  }

  eng::EngineOptions on(const std::string& folder) const {
    eng::EngineOptions o;
    o.assetsDir = (root_ / folder).string();
    return o;
  }
  void writePng(const std::string& folder, const std::string& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (root_ / folder / "images" / file).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  static eng::Vec2 sizeOf(eng::Engine& e, const std::string& file) {
    auto img = eng::newImage(e, nullptr, file);
    return {img->width, img->height};
  }

  testing_app::TempDir folder_;
  fs::path root_;
};

TEST_F(TwoFolders, EachEngineMeasuresFromItsOwnAssetFolder) {
  eng::Engine a(on("a")), b(on("b"));
  eng::Engine bare{eng::EngineOptions{}};  // no folder: images measure nothing
  struct Case {
    eng::Engine* engine;
    const char* what;
    double w, h;
  } cases[] = {{&a, "a", 24, 40}, {&b, "b", 50, 10}, {&bare, "no folder", 0, 0}, {&a, "a again", 24, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Vec2 s = sizeOf(*c.engine, "can.png");
    EXPECT_EQ(s.x, c.w);
    EXPECT_EQ(s.y, c.h);
  }
}

TEST_F(TwoFolders, ImageSizesAreCachedPerEngine) {
  eng::console().setEcho(false);
  size_t mark = eng::console().lines().size();
  eng::Engine first(on("a"));
  EXPECT_EQ(sizeOf(first, "late.png").x, eng::kMissingImageSize);
  writePng("a", "late.png", 70, 30);
  // The first engine keeps what it read; a later engine on the same folder reads
  // the file as it is now.
  EXPECT_EQ(sizeOf(first, "late.png").x, eng::kMissingImageSize);
  eng::Engine second(on("a"));
  EXPECT_EQ(sizeOf(second, "late.png").x, 70);

  // Each engine tells of a missing file once, whatever the other told.
  eng::Engine third(on("b"));
  for (int i = 0; i < 2; ++i) {
    sizeOf(first, "gone.png");
    sizeOf(third, "gone.png");
  }
  const auto& lines = eng::console().lines();
  auto told = [&](const std::string& folder) {
    const std::string line = "image: cannot read " + (root_ / folder / "images" / "gone.png").string();
    return std::count(lines.begin() + static_cast<long>(mark), lines.end(), line);
  };
  EXPECT_EQ(told("a"), 1);
  EXPECT_EQ(told("b"), 1);
}

TEST_F(TwoFolders, AMeasurePutInPlaceOnOneEngineLeavesTheOtherAlone) {
  eng::Engine a(on("a")), b(on("b"));
  a.measure().textSize = [](const std::string&, double, const std::string&) { return eng::Vec2{7, 3}; };
  auto onA = eng::newText(a, nullptr, "Score", 0, 0, "Helvetica-Bold", 20);
  auto onB = eng::newText(b, nullptr, "Score", 0, 0, "Helvetica-Bold", 20);
  EXPECT_EQ(onA->width, 7);
  EXPECT_EQ(onB->width, b.fonts().measureText("Helvetica-Bold", 20, "Score").x);
  EXPECT_GT(onB->width, 7);
}

TEST(EngineFonts, StandInsAndOpenFontsBelongToOneEngine) {
  eng::EngineOptions withStandIn;
  withStandIn.fontStandIns = {{"NoSuchFamilyAnywhere", "DejaVu Sans Condensed"}};
  eng::Engine a(withStandIn), b{eng::EngineOptions{}};
  EXPECT_NE(a.fonts().resolve("NoSuchFamilyAnywhere-Bold").file.find("Condensed"), std::string::npos);
  EXPECT_EQ(b.fonts().resolve("NoSuchFamilyAnywhere-Bold").file.find("Condensed"), std::string::npos);
  // Each engine opens its own copy, so one going closes nothing the other uses.
  TTF_Font* fromA = a.fonts().open("Helvetica-Bold", 24);
  ASSERT_NE(fromA, nullptr);
  EXPECT_NE(fromA, b.fonts().open("Helvetica-Bold", 24));
}

TEST(EngineFonts, ATextOutlivingItsEngineStillMeasures) {
  std::shared_ptr<eng::Text> t;
  {
    eng::EngineOptions o;
    o.assetsDir = PLINKAROO_TEST_ASSETS;
    eng::Engine e(o);
    t = eng::newText(e, nullptr, "Game", 0, 0, "Helvetica-Bold", 30);
  }
  double before = t->width;
  t->setText("Game Over");  // the sanitizer build sees any use of the gone engine
  EXPECT_GT(t->width, before);
}

}  // namespace
