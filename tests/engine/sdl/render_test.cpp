// Rendering checked at pixels whose colour is certain, never whole images.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/window.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace {

// Draws small scenes with SDL's software renderer and compares the result with values worked out
// by hand or by plain SDL calls. A test writes its pictures into the fixture's scratch folder,
// adds objects to the stage, calls frame() and probes the surface. Unless the content is resized,
// one unit is one pixel on a 1024 x 600 frame. The measuring hook and the console outlive a test,
// so the hook is put back and log lines are counted from an earlier size. Window tests push SDL
// events, pump them and run a frame before checking what listeners recorded.
struct Rgb {
  int r, g, b;
};

// Reads one pixel whatever the surface's format. A surface that is not ARGB8888 is converted whole
// on each call, so loops over many pixels should be given an ARGB one. The caller keeps ownership
// of s, and x and y must lie inside it.
Rgb pixel(SDL_Surface* s, int x, int y) {
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? s
                          : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Rows are stepped by pitch, in bytes, since a row may be padded beyond its width.
  auto* row = static_cast<const Uint8*>(argb->pixels) + y * argb->pitch;
  Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, argb->format, &r, &g, &b, &a);
  if (argb != s) SDL_FreeSurface(argb);
  return {r, g, b};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 3) {
  // Each channel may be off by tol, which absorbs rounding: white at half opacity is 127.5 and may
  // land on 127 or 128.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "), want ("
                                       << want.r << "," << want.g << "," << want.b << ")";
}

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kMagenta{255, 0, 255};

// The result is fully opaque. Channels must be 0 to 255, as the casts would wrap anything larger.
eng::Color color(Rgb c) {
  return {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b),
          255};
}

// A headless engine whose images live in a scratch folder.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : dir_(folder_.path()), engine_(options(dir_)) {}

  static eng::EngineOptions options(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "images");
    eng::EngineOptions o;
    o.assetsDir = dir.string();
    o.windowTitle = "Target Practice";
    return o;
  }

  // Writes an opaque picture of one colour into the folder the engine loads images from. It
  // returns void because ASSERT macros need that; a failed ASSERT leaves only this helper, and the
  // test carries on.
  void writePng(const std::string& file, Rgb c, int w = 4, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "images" / file).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  // Takes left, top, width and height in the parent's units. The parent keeps the shape alive, so
  // callers may drop the result unless they want to change it.
  std::shared_ptr<eng::RectShape> rect(eng::Group* parent, double l, double t, double w, double h, Rgb c) {
    auto r = eng::newRect(parent, l, t, w, h);
    r->fill = color(c);
    return r;
  }

  // Uses EXPECT because a function returning a value cannot use ASSERT. The surface can therefore
  // be null, and tests check it before reading pixels.
  eng::SurfacePtr frame() {
    std::string err;
    eng::SurfacePtr s = eng::renderFrame(engine_, &err);
    EXPECT_TRUE(s) << err;
    return s;
  }

  eng::Group& stage() { return engine_.stage(); }

  testing_app::TempDir folder_;
  // Must stay declared before engine_: members are built in declaration order, and the engine's
  // options are made from this path.
  std::filesystem::path dir_;
  eng::Engine engine_;
};

TEST_F(RenderTest, FilledRectSitsWhereItWasPlaced) {
  rect(&stage(), 100, 50, 200, 100, kRed);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1024);
  EXPECT_EQ(s->h, 600);
  // The rectangle covers x 100 to 300 and y 50 to 150. The probes sit one or two pixels either
  // side of its edges, so the exact edge rule does not matter.
  EXPECT_TRUE(near(pixel(s.get(), 101, 51), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 298, 148), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 98, 100), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 302, 100), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 200, 152), kBlack));
}

TEST_F(RenderTest, RotatedGroupTurnsItsChildren) {
  // A 100 x 100 square about (500, 300) turned 45 degrees: a diamond whose
  // corners reach 70.7 units along the axes.
  auto g = eng::newGroup(&stage());
  g->x = 500;
  g->y = 300;
  g->rotation = 45;
  rect(g.get(), -50, -50, 100, 100, kGreen);
  auto s = frame();
  ASSERT_TRUE(s);
  // A point lies in the diamond when its distances from (500, 300) across and down add up to at
  // most 70.7. The two tips give 66, the two corners below give 45 + 45 = 90.
  EXPECT_TRUE(near(pixel(s.get(), 500, 234), kGreen));  // near the top corner
  EXPECT_TRUE(near(pixel(s.get(), 566, 300), kGreen));  // near the right corner
  EXPECT_TRUE(near(pixel(s.get(), 545, 255), kBlack));  // the unturned square's corner
  EXPECT_TRUE(near(pixel(s.get(), 455, 345), kBlack));
}

TEST_F(RenderTest, NonUniformScaleThenRotationThroughNestedGroups) {
  // Inner: 40 x 10 stretched to 80 x 10; outer turns it upright: 10 wide, 80 tall.
  auto outer = eng::newGroup(&stage());
  outer->x = 300;
  outer->y = 300;
  outer->rotation = 90;
  auto inner = eng::newGroup(outer.get());
  inner->xScale = 2;
  rect(inner.get(), -20, -5, 40, 10, kBlue);
  auto s = frame();
  ASSERT_TRUE(s);
  // The bar reaches 5 units to each side and 40 up and down, so 38 up is inside, while 8 across
  // and 44 down are outside. Applied in the wrong order, the stretch would give 20 wide and 40
  // tall, and this probe would be black.
  EXPECT_TRUE(near(pixel(s.get(), 300, 262), kBlue));
  EXPECT_TRUE(near(pixel(s.get(), 300, 338), kBlue));
  EXPECT_TRUE(near(pixel(s.get(), 308, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 262, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 300, 344), kBlack));
}

TEST_F(RenderTest, OpacityMultipliesDownTheTree) {
  auto half = rect(&stage(), 0, 0, 100, 100, kWhite);
  half->alpha = 0.5;
  auto g = eng::newGroup(&stage());
  g->alpha = 0.5;
  auto quarter = rect(g.get(), 200, 0, 100, 100, kWhite);
  quarter->alpha = 0.5;
  auto fillAlpha = rect(&stage(), 400, 0, 100, 100, kWhite);
  fillAlpha->fill.a = 128;
  fillAlpha->alpha = 0.5;
  auto s = frame();
  ASSERT_TRUE(s);
  // Over black, white shows its total opacity: 0.5 x 255 is about 128, and 0.5 x 0.5 x 255 about
  // 64. The third square gets the same 64 from its fill's alpha, 128 / 255, times the object's
  // 0.5.
  EXPECT_TRUE(near(pixel(s.get(), 50, 50), {128, 128, 128}));
  EXPECT_TRUE(near(pixel(s.get(), 250, 50), {64, 64, 64}));
  EXPECT_TRUE(near(pixel(s.get(), 450, 50), {64, 64, 64}));
}

TEST_F(RenderTest, HiddenObjectsAndTheirSubtreesAreNotDrawn) {
  auto hidden = rect(&stage(), 0, 0, 100, 100, kRed);
  hidden->visible = false;
  auto g = eng::newGroup(&stage());
  g->visible = false;
  rect(g.get(), 200, 0, 100, 100, kRed);
  auto transparent = eng::newGroup(&stage());
  transparent->alpha = 0;
  rect(transparent.get(), 400, 0, 100, 100, kRed);
  // A visible square as a control: without it an entirely blank frame would pass.
  rect(&stage(), 600, 0, 100, 100, kRed);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 50, 50), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 250, 50), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 450, 50), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 650, 50), kRed));
}

TEST_F(RenderTest, AdditiveBlendAddsToWhatIsBelow) {
  rect(&stage(), 0, 0, 300, 100, kRed);
  auto added = rect(&stage(), 100, 0, 300, 100, {0, 200, 0});
  added->blend = eng::BlendMode::Add;
  rect(&stage(), 0, 200, 300, 100, kRed);
  rect(&stage(), 100, 200, 300, 100, {0, 200, 0});  // normal: covers
  writePng("glow.png", {0, 0, 200});
  auto glow = eng::newImageRect(&stage(), "glow.png", 100, 100, 50, 0);
  glow->blend = eng::BlendMode::Add;
  auto s = frame();
  ASSERT_TRUE(s);
  // Red spans x 0 to 300, green 100 to 400 and the blue glow 50 to 150. So x = 200 has red and
  // green, 75 red and blue, and 125 all three, each in its own channel so that the sum is easy to
  // read.
  EXPECT_TRUE(near(pixel(s.get(), 200, 50), {255, 200, 0}));
  EXPECT_TRUE(near(pixel(s.get(), 75, 50), {255, 0, 200}));
  EXPECT_TRUE(near(pixel(s.get(), 125, 50), {255, 200, 200}));
  // The same two rectangles without the additive mode: the later one replaces the red.
  EXPECT_TRUE(near(pixel(s.get(), 200, 250), {0, 200, 0}));
}

TEST_F(RenderTest, ImageTintMultipliesItsColours) {
  writePng("white.png", kWhite);
  auto img = eng::newImageRect(&stage(), "white.png", 100, 100, 0, 0);
  img->tint = {255, 128, 0, 255};
  auto s = frame();
  ASSERT_TRUE(s);
  // White times the tint is the tint itself, so the expected colour is exactly what was set.
  EXPECT_TRUE(near(pixel(s.get(), 50, 50), {255, 128, 0}));
}

TEST_F(RenderTest, ContentIsLetterboxedBetweenBlackMargins) {
  engine_.content().resize(1280, 600);
  rect(&stage(), 0, 0, 1024, 600, kWhite);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1280);
  // The margin is (1280 - 1024) / 2 = 128 pixels on each side. These probes are the last black and
  // first white columns, so an origin off by one pixel fails.
  EXPECT_TRUE(near(pixel(s.get(), 127, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 128, 300), kWhite));
  EXPECT_TRUE(near(pixel(s.get(), 1151, 300), kWhite));
  EXPECT_TRUE(near(pixel(s.get(), 1152, 300), kBlack));
}

TEST_F(RenderTest, LetterboxScaleAppliesToEverything) {
  engine_.content().resize(2048, 1500);  // scale 2, 150 pixels of margin above and below
  rect(&stage(), 100, 50, 200, 100, kRed);
  auto s = frame();
  ASSERT_TRUE(s);
  // The scale is the smaller of 2048 / 1024 = 2 and 1500 / 600 = 2.5. The rectangle's left edge
  // lands at 100 x 2 = 200 and its top at 50 x 2 + 150 = 250; its far corner is (600, 450).
  EXPECT_TRUE(near(pixel(s.get(), 203, 253), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 597, 447), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 197, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 400, 247), kBlack));
}

TEST_F(RenderTest, ImagesAreStretchedToTheirSizeAndMissingOnesShowMagenta) {
  writePng("blue.png", kBlue);
  eng::newImageRect(&stage(), "blue.png", 100, 50, 10, 10);
  size_t logged = eng::console().lines().size();
  const std::string missing = "no-such-image.png";
  eng::newImageRect(&stage(), missing, 40, 40, 300, 10);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 12, 12), kBlue));
  EXPECT_TRUE(near(pixel(s.get(), 107, 57), kBlue));
  EXPECT_TRUE(near(pixel(s.get(), 112, 30), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 320, 30), kMagenta));
  EXPECT_EQ(eng::console().lines().size(), logged + 1);
  EXPECT_NE(eng::console().lines().back().find(missing), std::string::npos);
  frame();
  EXPECT_EQ(eng::console().lines().size(), logged + 1);  // once per file, not per frame
  // Another engine tells its own story once, whatever this one told.
  eng::Engine other(options(dir_));
  eng::newImageRect(&other.stage(), missing, 40, 40, 300, 10);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(eng::renderFrame(other, nullptr));
  EXPECT_EQ(eng::console().lines().size(), logged + 2);
  EXPECT_NE(eng::console().lines().back().find(missing), std::string::npos);
}

TEST_F(RenderTest, CirclesAreFilledDiscs) {
  auto c = eng::newCircle(&stage(), 700, 300, 40);
  c->fill = color(kGreen);
  auto s = frame();
  ASSERT_TRUE(s);
  // With a radius of 40, points 37 away are inside and 43 away outside. The corner probe is 31 off
  // both ways, about 43.8 from the centre, so a filled square would fail there.
  EXPECT_TRUE(near(pixel(s.get(), 700, 300), kGreen));
  EXPECT_TRUE(near(pixel(s.get(), 737, 300), kGreen));
  EXPECT_TRUE(near(pixel(s.get(), 700, 263), kGreen));
  EXPECT_TRUE(near(pixel(s.get(), 731, 331), kBlack));  // the bounding square's corner
  EXPECT_TRUE(near(pixel(s.get(), 743, 300), kBlack));
}

TEST_F(RenderTest, TextInksOnlyInsideItsMeasuredRectangleAndStaysSharp) {
  std::vector<double> edgeShare;  // antialiased pixels per fully inked pixel
  for (double scale : {1.0, 2.0}) {
    engine_.content().resize(int(1024 * scale), int(600 * scale));
    stage().removeAll();
    auto t = eng::newText(engine_, &stage(), "HELLO", 100, 100, "Helvetica-Bold", 40);
    t->color = color(kRed);
    auto s = frame();
    ASSERT_TRUE(s);
    eng::Bounds ink;
    int full = 0, edge = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        int r = pixel(s.get(), x, y).r;
        if (r == 0) continue;
        ink.add(eng::Vec2{x / scale, y / scale});
        (r >= 250 ? full : edge)++;
      }
    ASSERT_GT(full, 0);
    edgeShare.push_back(double(edge) / full);
    ASSERT_FALSE(ink.empty()) << "scale " << scale;
    eng::Bounds box = t->contentBounds();
    EXPECT_GE(ink.xMin, box.xMin - 1) << scale;
    EXPECT_LE(ink.xMax, box.xMax + 1) << scale;
    EXPECT_GE(ink.yMin, box.yMin - 1) << scale;
    EXPECT_LE(ink.yMax, box.yMax + 1) << scale;
    // Capital letters fill most of the width.
    EXPECT_GT(ink.xMax - ink.xMin, 0.8 * box.width()) << scale;
  }
  // Rasterised at twice the pixels, the soft edge stays one pixel thin while the
  // letters' area grows fourfold; a stretched small raster keeps its proportions.
  EXPECT_LT(edgeShare[1], 0.75 * edgeShare[0]);
}

TEST_F(RenderTest, OverlayIsDrawnAboveTheStage) {
  rect(&stage(), 0, 0, 100, 100, kRed);
  rect(&engine_.overlay(), 50, 0, 100, 100, kBlue);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 25, 50), kRed));
  // Here both squares overlap, and the overlay's blue must win.
  EXPECT_TRUE(near(pixel(s.get(), 75, 50), kBlue));
}

// Kinds the renderer does not know draw nothing themselves; groups still draw children.
class Marker : public eng::DisplayObject {
 public:
  const char* kind() const override { return "marker"; }
  // Real bounds around its position, so that the marker is not skipped merely for being empty:
  // placed at (50, 50), it spans the pixel the test probes.
  eng::Bounds localBounds() const override { return {-50, -50, 50, 50}; }
};
class Layer : public eng::Group {
 public:
  // Only the kind changes; children and transform come from Group, which is what the test relies
  // on to see the child drawn at x 200 to 300.
  const char* kind() const override { return "layer"; }
};

TEST_F(RenderTest, UnknownKindsSkipThemselvesButNotTheirChildren) {
  auto marker = std::make_shared<Marker>();
  marker->x = 50;
  marker->y = 50;
  stage().insert(marker);
  auto layer = std::make_shared<Layer>();
  layer->x = 200;
  stage().insert(layer);
  rect(layer.get(), 0, 0, 100, 100, kGreen);
  auto s = frame();
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 50, 50), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 250, 50), kGreen));
}

TEST_F(RenderTest, PurgeFreesOnlyTexturesNotDrawnLately) {
  writePng("a.png", kRed);
  writePng("b.png", kBlue);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  {
    eng::Renderer r(sdl, engine_);
    auto a = eng::newImage(engine_, &stage(), "a.png", 0, 0);
    auto b = eng::newImage(engine_, &stage(), "b.png", 10, 0);
    auto label = eng::newText(engine_, &stage(), "7", 0, 100, "Helvetica-Bold", 20);
    r.draw();
    EXPECT_EQ(r.cachedTextures(), 3u);
    r.draw();
    EXPECT_EQ(r.cachedTextures(), 3u);  // drawn again from the cache
    b->removeSelf();
    label->setText("8");
    r.draw();
    r.purgeUnused(2);
    EXPECT_EQ(r.cachedTextures(), 4u);  // b and "7" were drawn two frames ago
    r.purgeUnused(1);
    EXPECT_EQ(r.cachedTextures(), 2u);  // a and "8"
    auto purge = engine_.onGarbage([&r] { r.purgeUnused(); });
    a->visible = false;
    r.draw();
    engine_.collectGarbage();
    EXPECT_EQ(r.cachedTextures(), 1u);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

TEST_F(RenderTest, ScreenshotWritesThePngAtThePixelSize) {
  engine_.content().resize(1280, 600);
  rect(&stage(), 0, 0, 100, 100, kRed);
  std::string file = (dir_ / "shot.png").string();
  ASSERT_EQ(eng::saveScreenshot(engine_, file), "");
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1280);
  EXPECT_EQ(png->h, 600);
  // The square starts after the 128 pixel margin and ends at 228, so 178 is inside it and 100 is
  // still margin.
  EXPECT_TRUE(near(pixel(png, 178, 50), kRed));
  EXPECT_TRUE(near(pixel(png, 100, 50), kBlack));
  SDL_FreeSurface(png);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceReportsWhy) {
  // The parent folders do not exist, so the file cannot be created. The returned text must name
  // it; an empty string would mean success.
  std::string err = eng::saveScreenshot(engine_, (dir_ / "missing" / "dir" / "x.png").string());
  EXPECT_NE(err.find("x.png"), std::string::npos) << err;
}

// Opaque images may be drawn without blending; the picture must not change.
TEST_F(RenderTest, OpaqueImagesDrawExactlyAsBlendedOnes) {
  // A 5 x 3 pattern, so that stretching blends neighbouring texels.
  auto save = [&](const std::string& file, Uint32 format, Uint8 holeAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, format);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        SDL_Rect px{x, y, 1, 1};
        // Only the middle texel varies. Alpha 255 leaves the picture opaque, while 254 and 0 make
        // it one that must still be blended, even though a single texel differs.
        Uint8 a = x == 2 && y == 1 ? holeAlpha : 255;
        SDL_FillRect(s, &px, SDL_MapRGBA(s->format, Uint8(50 * x), Uint8(90 * y), Uint8(200 - 30 * x), a));
      }
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "images" / file).string().c_str()), 0);
    SDL_FreeSurface(s);
  };
  save("rgb.png", SDL_PIXELFORMAT_RGB888, 255);  // no alpha channel
  save("full.png", SDL_PIXELFORMAT_ARGB8888, 255);
  save("nearly.png", SDL_PIXELFORMAT_ARGB8888, 254);
  save("holed.png", SDL_PIXELFORMAT_ARGB8888, 0);
  // Opacity can come from the file, the object's alpha or the tint's alpha, and the cases vary
  // each in turn. At 5 x 3 texels map straight to pixels; at 500 x 300 filtering mixes neighbours.
  struct Case {
    const char* file;
    double alpha;
    eng::Color tint;
    int w, h;
  } cases[] = {
      {"rgb.png", 1, {255, 255, 255, 255}, 5, 3},        {"rgb.png", 1, {255, 255, 255, 255}, 500, 300},
      {"rgb.png", 0.5, {255, 255, 255, 255}, 500, 300},  {"rgb.png", 1, {255, 128, 0, 255}, 500, 300},
      {"rgb.png", 1, {255, 255, 255, 100}, 500, 300},    {"full.png", 1, {255, 255, 255, 255}, 500, 300},
      {"nearly.png", 1, {255, 255, 255, 255}, 500, 300}, {"holed.png", 1, {255, 255, 255, 255}, 500, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.w) + " alpha " + std::to_string(c.alpha));
    stage().removeAll();
    // A coloured backdrop makes a wrongly skipped blend visible.
    rect(&stage(), 0, 0, 1024, 600, {40, 90, 160});
    auto img = eng::newImageRect(&stage(), c.file, c.w, c.h, 100, 50);
    img->alpha = c.alpha;
    img->tint = c.tint;
    auto got = frame();
    ASSERT_TRUE(got);

    // The same picture from plain SDL calls, every texture blended.
    eng::SurfacePtr want(SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want.get());
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 40, 90, 160, 255);
    SDL_FRect bg{0, 0, 1024, 600};
    SDL_RenderFillRectF(sdl, &bg);
    SDL_Texture* tex = IMG_LoadTexture(sdl, (dir_ / "images" / c.file).string().c_str());
    ASSERT_NE(tex, nullptr);
    // Filtering has to match the engine's, or the stretched cases would differ everywhere between
    // texels.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Object and tint opacity are multiplied before rounding: 255 x 0.5 = 127.5 becomes 128. Being
    // one off here would change blended pixels and fail the exact comparison.
    SDL_Color col{c.tint.r, c.tint.g, c.tint.b, Uint8(std::lround(c.tint.a * c.alpha))};
    float l = 100, t = 50, r = l + float(c.w), b = t + float(c.h);
    SDL_Vertex v[4] = {
        {{l, t}, col, {0, 0}}, {{r, t}, col, {1, 0}}, {{r, b}, col, {1, 1}}, {{l, b}, col, {0, 1}}};
    // Two triangles sharing the diagonal from top left to bottom right.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
    // SDL may queue draw calls, so they are flushed to the surface before its pixels are compared.
    SDL_RenderPresent(sdl);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);

    int differ = 0;
    // Only the 1024 x 4 bytes of real pixels in each row are compared, because padding up to the
    // pitch may hold anything. A row adds one however many pixels differ.
    for (int y = 0; y < 600; ++y)
      differ += std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch,
                            static_cast<Uint8*>(want->pixels) + y * want->pitch, 1024 * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows that differ";
  }
}

TEST_F(RenderTest, RecordedDrawListSaysWhatEachFrameDrew) {
  writePng("blue.png", kBlue);
  engine_.content().resize(2048, 1200);  // everything lands at twice its size
  auto g = eng::newGroup(&stage());
  g->x = 300;
  g->y = 200;
  g->rotation = 90;
  auto img = eng::newImageRect(g.get(), "blue.png", 100, 50, 0, 0);
  img->blend = eng::BlendMode::Add;
  img->alpha = 0.5;
  auto r = rect(&stage(), 10, 20, 30, 40, kRed);
  auto hidden = rect(&stage(), 0, 0, 10, 10, kGreen);
  hidden->visible = false;
  auto t = eng::newText(engine_, &stage(), "7", 500, 100, "Helvetica-Bold", 20);
  eng::newCircle(&stage(), 700, 300, 10)->fill = color(kGreen);
  eng::newImageRect(&stage(), "missing-in-record.png", 10, 10, 0, 500);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  eng::DrawList list;
  {
    eng::Renderer renderer(sdl, engine_);
    renderer.recordInto(&list);
    renderer.draw();
    using K = eng::DrawCall::Kind;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].kind, K::Image);
    EXPECT_EQ(list[0].image, "blue.png");
    EXPECT_EQ(list[0].blend, eng::BlendMode::Add);
    EXPECT_EQ(list[0].color.a, 128);
    // Turned a quarter round about (300, 200): the top edge runs down the screen.
    const float want[4][2] = {{600, 400}, {600, 600}, {500, 600}, {500, 400}};
    ASSERT_EQ(list[0].points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(list[0].points[i].x, want[i][0], 1e-3) << i;
      EXPECT_NEAR(list[0].points[i].y, want[i][1], 1e-3) << i;
    }
    EXPECT_EQ(list[1].kind, K::Fill);
    EXPECT_EQ(list[1].color.r, 255);
    EXPECT_EQ(list[1].blend, eng::BlendMode::Normal);
    EXPECT_FLOAT_EQ(list[1].points[0].x, 20);
    EXPECT_FLOAT_EQ(list[1].points[2].y, 120);
    EXPECT_EQ(list[2].kind, K::Text);
    EXPECT_EQ(list[2].text, "7");
    EXPECT_EQ(list[2].font, "Helvetica-Bold");
    EXPECT_EQ(list[2].fontPixels, 40);
    EXPECT_EQ(list[3].kind, K::Fan);
    EXPECT_FLOAT_EQ(list[3].points[0].x, 1400);
    EXPECT_GT(list[3].points.size(), 12u);
    EXPECT_EQ(list[4].kind, K::Fill);  // a missing image shows as a magenta fill
    EXPECT_EQ(list[4].color.b, 255);
    EXPECT_EQ(list[4].color.g, 0);
    // Each frame appends; stopping leaves the list alone.
    renderer.draw();
    EXPECT_EQ(list.size(), 10u);
    renderer.recordInto(nullptr);
    renderer.draw();
    EXPECT_EQ(list.size(), 10u);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

TEST_F(RenderTest, ScreenshotsKeepTheirRendererUntilTheSizeChanges) {
  writePng("a.png", kRed);
  writePng("b.png", kBlue);
  auto a = eng::newImageRect(&stage(), "a.png", 100, 100, 0, 0);
  auto b = eng::newImageRect(&stage(), "b.png", 100, 100, 200, 0);
  // This reference is used again after the resize, so the object must stay in place while its
  // renderer is replaced.
  eng::OffscreenFrame& off = eng::offscreenFrame(engine_);
  EXPECT_EQ(off.cachedTextures(), 0u);
  frame();
  EXPECT_EQ(off.cachedTextures(), 2u);
  // A new picture for a.png on disk is not read again: the texture is kept.
  writePng("a.png", kGreen);
  // Still red, although the file is green by now.
  auto s = frame();
  EXPECT_TRUE(near(pixel(s.get(), 50, 50), kRed));
  // Garbage collection frees what the last frame did not draw.
  b->visible = false;
  frame();
  engine_.collectGarbage();
  // Hiding b was not enough; its texture goes when a frame has been drawn without it and garbage
  // is then collected.
  EXPECT_EQ(off.cachedTextures(), 1u);
  // A new size builds a new renderer, which loads the pictures afresh.
  engine_.content().resize(1280, 600);
  s = frame();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1280);
  EXPECT_TRUE(near(pixel(s.get(), 178, 50), kGreen));
  EXPECT_TRUE(near(pixel(s.get(), 127, 50), kBlack));
  // The new cache holds a.png alone, since b is still hidden.
  EXPECT_EQ(off.cachedTextures(), 1u);
}

TEST_F(RenderTest, ScreenshotPngHoldsTheFrameExactly) {
  writePng("blue.png", kBlue);
  rect(&stage(), 0, 0, 1024, 600, {200, 120, 30});
  auto g = eng::newGroup(&stage());
  g->x = 400;
  g->y = 300;
  g->rotation = 30;
  auto img = eng::newImageRect(g.get(), "blue.png", 300, 100, -150, -50);
  img->alpha = 0.6;
  auto t = eng::newText(engine_, &stage(), "SETUP 1", 20, 20, "Helvetica-Bold", 40);
  t->color = color({10, 250, 90});
  auto want = frame();
  ASSERT_TRUE(want);
  std::string file = (dir_ / "exact.png").string();
  ASSERT_EQ(eng::saveScreenshot(engine_, file), "");
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* got = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->w, want->w);
  ASSERT_EQ(got->h, want->h);
  int differ = 0;
  for (int y = 0; y < got->h; ++y)
    differ += std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch,
                          static_cast<Uint8*>(want->pixels) + y * want->pitch, size_t(got->w) * 4) != 0;
  EXPECT_EQ(differ, 0) << "rows that differ";
  SDL_FreeSurface(got);
}

// The dummy video driver gives a real SDL window with no display behind it.
class WindowTest : public RenderTest {
 protected:
  // Takes a copy because SDL wants a pointer it may write to. SDL copies the event into its queue;
  // a result of 1 means queued, 0 that a filter dropped it.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Positions are window pixels, margins included, not content units. Motion and button events
  // keep them in different members of the union, hence the branch.
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      // Set for every motion, even the one sent before any press. The test expects no touch from
      // that one, so a drag has to follow from an earlier button-down and not from this mask.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    // The key symbol follows from the scancode, so both fields agree as they do in a real event.
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    return e;
  }
};

TEST_F(WindowTest, OpensTitledAndResizableShowingTheScreenItWasGiven) {
  engine_.content().resize(1280, 600);  // a wide screen: the content has margins
  eng::Window w(engine_, 1280, 600);
  EXPECT_EQ(engine_.content().pixelWidth, 1280);
  EXPECT_DOUBLE_EQ(engine_.content().screenOriginX, -128);
  EXPECT_STREQ(SDL_GetWindowTitle(w.sdlWindow()), "Target Practice");
  EXPECT_TRUE(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_RESIZABLE);
  rect(&stage(), -128, 0, 100, 600, kRed);  // in the screen's own left margin
  auto s = testing_app::windowFrame(w);
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 0, 300), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 99, 300), kRed));
  EXPECT_TRUE(near(pixel(s.get(), 101, 300), kBlack));
  w.present();
}

TEST_F(WindowTest, AWindowOfAnotherSizeShowsTheScreenScaledToFit) {
  eng::Window w(engine_, 1280, 600);  // the screen stays 1024 x 600
  EXPECT_EQ(engine_.content().pixelWidth, 1024);
  EXPECT_DOUBLE_EQ(engine_.content().screenOriginX, 0);
  rect(&stage(), 0, 0, 1024, 600, kWhite);
  rect(&stage(), -100, 0, 100, 600, kRed);  // beyond the screen: never shown
  auto s = testing_app::windowFrame(w);
  ASSERT_TRUE(s);
  EXPECT_TRUE(near(pixel(s.get(), 60, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 127, 300), kBlack));
  EXPECT_TRUE(near(pixel(s.get(), 128, 300), kWhite));
  EXPECT_TRUE(near(pixel(s.get(), 1151, 300), kWhite));
  EXPECT_TRUE(near(pixel(s.get(), 1152, 300), kBlack));
}

TEST_F(WindowTest, MouseBecomesTouchZeroInContentUnits) {
  eng::Window w(engine_, 1280, 600);
  std::vector<eng::TouchEvent> seen;
  auto h = engine_.touches().addScreenListener([&](const eng::TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  push(mouse(SDL_MOUSEMOTION, 500, 10));  // no button held: no touch
  push(mouse(SDL_MOUSEBUTTONDOWN, 128, 100));
  push(mouse(SDL_MOUSEMOTION, 228, 150));
  push(mouse(SDL_MOUSEBUTTONUP, 1152, 600));
  push(mouse(SDL_MOUSEBUTTONUP, 500, 10));  // a second up is no touch
  EXPECT_TRUE(w.pumpEvents());
  engine_.runFrame();
  // Five events go in and three touches come out: the motion before the press and the second
  // release are dropped. The 128 pixel margin is taken off x, so 228 becomes 100 and 1152 becomes
  // 1024.
  ASSERT_EQ(seen.size(), 3u);
  struct Want {
    eng::TouchPhase phase;
    double x, y;
  } want[] = {{eng::TouchPhase::Began, 0, 100},
              {eng::TouchPhase::Moved, 100, 150},
              {eng::TouchPhase::Ended, 1024, 600}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].id, 0);
    EXPECT_EQ(seen[i].phase, want[i].phase) << i;
    EXPECT_DOUBLE_EQ(seen[i].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(seen[i].y, want[i].y) << i;
  }
}

TEST_F(WindowTest, FingersKeepTheirOwnIds) {
  eng::Window w(engine_, 1024, 600);
  std::vector<eng::TouchEvent> seen;
  auto h = engine_.touches().addScreenListener([&](const eng::TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  // SDL gives finger positions as fractions of the window, unlike the mouse's pixels: 0.75 of 600
  // is 450, and 0.25 of 1024 is 256.
  push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 91, 0.25f, 0.5f));
  push(finger(SDL_FINGERUP, 77, 0.5f, 0.75f));
  push(finger(SDL_FINGERMOTION, 91, 0.25f, 0.25f));
  EXPECT_TRUE(w.pumpEvents());
  engine_.runFrame();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[0].id, seen[1].id);
  // Id 0 belongs to the mouse, so a finger must never get it. A finger keeps its id from down to
  // up even with another finger's events in between.
  EXPECT_NE(seen[0].id, 0);
  EXPECT_EQ(seen[2].id, seen[0].id);
  EXPECT_EQ(seen[2].phase, eng::TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(seen[2].y, 450);
  EXPECT_EQ(seen[3].id, seen[1].id);
  EXPECT_EQ(seen[3].phase, eng::TouchPhase::Moved);
  EXPECT_DOUBLE_EQ(seen[3].x, 256);
}

TEST_F(WindowTest, KeysArriveByNameAndEscapeIsBack) {
  eng::Window w(engine_, 1024, 600);
  std::vector<std::pair<std::string, eng::KeyPhase>> seen;
  auto h = engine_.keys().add([&](const eng::KeyEvent& e) {
    seen.emplace_back(e.name, e.phase);
    return true;
  });
  push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  push(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  SDL_Event repeat = key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
  // Held keys repeat in SDL; this event must add nothing to seen, so six events give five entries.
  repeat.key.repeat = 1;
  push(repeat);
  push(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  // A release is passed on even without a press before it.
  push(key(SDL_KEYUP, SDL_SCANCODE_A));
  EXPECT_TRUE(w.pumpEvents());
  engine_.runFrame();
  using P = eng::KeyPhase;
  std::vector<std::pair<std::string, eng::KeyPhase>> want = {
      {"back", P::Down}, {"back", P::Up}, {"back", P::Down}, {"space", P::Down}, {"a", P::Up}};
  EXPECT_EQ(seen, want);
}

TEST_F(WindowTest, QuitEndsThePump) {
  eng::Window w(engine_, 1024, 600);
  EXPECT_TRUE(w.pumpEvents());
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  // False means that a quit was met; the pump above returned true without one.
  EXPECT_FALSE(w.pumpEvents());
}

// The screen the game sees is fixed for the run: a window resized during play only
// moves and scales its picture, and window points map back through the same fit.
TEST_F(WindowTest, ResizeKeepsTheScreenAndMapsPointsThroughThePicture) {
  eng::Window w(engine_, 1024, 600);
  std::vector<eng::TouchEvent> seen;
  auto h = engine_.touches().addScreenListener([&](const eng::TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  struct Point {
    int x, y;
    bool dropped;  // begins in a bar: no touch at all
    double cx = 0, cy = 0;
  };
  struct Resize {
    const char* what;
    int w, h;
    std::vector<Point> points;
  } resizes[] = {
      {"taller: bars above and below",
       1024,
       800,
       {{0, 100, false, 0, 0},
        {1023, 699, false, 1023, 599},
        {512, 400, false, 512, 300},
        {512, 99, true},
        {512, 700, true},
        {342, 737, true}}},
      {"wider: bars left and right",
       1280,
       600,
       {{128, 0, false, 0, 0}, {1151, 599, false, 1023, 599}, {127, 300, true}, {1152, 300, true}}},
      {"smaller: half size, bars above and below",
       512,
       400,
       {{256, 200, false, 512, 300},
        {0, 50, false, 0, 0},
        {511, 349, false, 1022, 598},
        {10, 49, true},
        {10, 350, true}}},
      {"twice the size: no bars",
       2048,
       1200,
       {{1024, 600, false, 512, 300}, {2047, 1199, false, 1023.5, 599.5}}},
      {"back to the start", 1024, 600, {{0, 0, false, 0, 0}, {1023, 599, false, 1023, 599}}},
  };
  for (const Resize& r : resizes) {
    SCOPED_TRACE(r.what);
    testing_app::resizeWindow(w, r.w, r.h);
    const eng::ContentArea& area = engine_.content();
    EXPECT_EQ(area.pixelWidth, 1024);
    EXPECT_EQ(area.pixelHeight, 600);
    EXPECT_EQ(area.scale, 1);
    EXPECT_EQ(area.screenOriginX, 0);
    EXPECT_EQ(area.screenOriginY, 0);
    EXPECT_EQ(area.actualHeight, 600);
    EXPECT_EQ(engine_.device().pixelWidth, 1024);
    EXPECT_EQ(engine_.device().pixelHeight, 600);
    for (const Point& p : r.points) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      seen.clear();
      testing_app::clickWindow(w, p.x, p.y);
      engine_.runFrame();
      if (p.dropped) {
        EXPECT_TRUE(seen.empty());
        continue;
      }
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[0].phase, eng::TouchPhase::Began);
      EXPECT_EQ(seen[1].phase, eng::TouchPhase::Ended);
      EXPECT_DOUBLE_EQ(seen[0].x, p.cx);
      EXPECT_DOUBLE_EQ(seen[0].y, p.cy);
    }
  }
}

// A touch that began on the picture keeps its later phases wherever they go, so it
// ends; one that began in a bar has none.
TEST_F(WindowTest, OnlyTheStartOfATouchMustLieOnThePicture) {
  eng::Window w(engine_, 1024, 600);
  testing_app::resizeWindow(w, 1024, 800);
  std::vector<eng::TouchEvent> seen;
  auto h = engine_.touches().addScreenListener([&](const eng::TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  push(mouse(SDL_MOUSEBUTTONDOWN, 300, 650));
  push(mouse(SDL_MOUSEMOTION, 300, 750));
  push(mouse(SDL_MOUSEBUTTONUP, 300, 780));
  push(mouse(SDL_MOUSEBUTTONDOWN, 300, 780));  // in the bar
  push(mouse(SDL_MOUSEMOTION, 300, 600));
  push(mouse(SDL_MOUSEBUTTONUP, 300, 600));
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.0625f));  // window y 50: in the bar
  push(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));   // window y 400: content 300
  push(finger(SDL_FINGERUP, 6, 0.5f, 0.9375f));  // window y 750
  w.pumpEvents();
  engine_.runFrame();
  ASSERT_EQ(seen.size(), 5u);
  struct Want {
    int id;
    eng::TouchPhase phase;
    double x, y;
  } want[] = {{0, eng::TouchPhase::Began, 300, 550},
              {0, eng::TouchPhase::Moved, 300, 650},
              {0, eng::TouchPhase::Ended, 300, 680},
              {1, eng::TouchPhase::Began, 512, 300},
              {1, eng::TouchPhase::Ended, 512, 650}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].id, want[i].id);
    EXPECT_EQ(seen[i].phase, want[i].phase);
    EXPECT_DOUBLE_EQ(seen[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(seen[i].y, want[i].y);
  }
}

// After a resize the window shows the very picture of the screen, moved and
// scaled; the content beyond the screen's edges stays out of the bars.
TEST_F(WindowTest, ResizedWindowShowsTheSamePictureScaled) {
  writePng("blue.png", kBlue);
  rect(&stage(), 0, 0, 1024, 600, {40, 90, 160});
  auto g = eng::newGroup(&stage());
  g->x = 400;
  g->y = 300;
  g->rotation = 30;
  eng::newImageRect(g.get(), "blue.png", 300, 100, -150, -50);
  eng::newCircle(&stage(), 900, 500, 60)->fill = color(kGreen);
  auto t = eng::newText(engine_, &stage(), "SETUP 1", 20, 20, "Helvetica-Bold", 40);
  t->color = color({250, 250, 90});
  // What lies beyond the screen, as a closed panel's lower part does.
  rect(&stage(), 0, 600, 1024, 200, kRed);
  rect(&stage(), 0, -200, 1024, 200, kRed);
  rect(&stage(), -300, 0, 300, 600, kRed);
  rect(&stage(), 1024, 0, 300, 600, kRed);

  eng::Window w(engine_, 1024, 600);
  // What a frame draws: the bars beside a resized picture are clipped, and nothing
  // that would light only them is drawn at all.
  auto drawn = [&w] {
    eng::DrawList list;
    w.renderer().recordInto(&list);
    w.renderer().draw();
    w.renderer().recordInto(nullptr);
    return list.size();
  };
  const size_t drawnOnScreen = drawn();
  auto before = testing_app::windowFrame(w);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->w, 1024);
  ASSERT_EQ(before->h, 600);

  struct Shift {
    int w, h, left, top;
  };
  for (Shift c : {Shift{1024, 800, 0, 100}, Shift{1280, 600, 128, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    testing_app::resizeWindow(w, c.w, c.h);
    EXPECT_EQ(drawn(), drawnOnScreen) << "something beyond the screen was drawn into a bar";
    auto after = testing_app::windowFrame(w);
    ASSERT_TRUE(after);
    EXPECT_EQ(testing_app::rowsDiffering(after.get(), c.left, c.top, before.get()), 0);
    EXPECT_EQ(testing_app::litPixels(after.get(), 0, 0, c.w, c.top), 0) << "top bar";
    EXPECT_EQ(testing_app::litPixels(after.get(), 0, c.top + 600, c.w, c.h), 0) << "bottom bar";
    EXPECT_EQ(testing_app::litPixels(after.get(), 0, 0, c.left, c.h), 0) << "left bar";
    EXPECT_EQ(testing_app::litPixels(after.get(), c.left + 1024, 0, c.w, c.h), 0) << "right bar";
  }

  // Scaled: solid places keep their colour at the scaled spot, the bars stay black.
  struct Probe {
    double x, y;  // content
    Rgb want;
  };
  const Probe probes[] = {
      {100, 500, {40, 90, 160}}, {400, 300, kBlue}, {900, 500, kGreen}, {1000, 20, {40, 90, 160}}};
  struct Scaled {
    int w, h;
    double scale, left, top;
  };
  for (Scaled c :
       {Scaled{2048, 1400, 2, 0, 100}, Scaled{512, 400, 0.5, 0, 50}, Scaled{3072, 1800, 3, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    testing_app::resizeWindow(w, c.w, c.h);
    auto after = testing_app::windowFrame(w);
    ASSERT_TRUE(after);
    for (const Probe& p : probes)
      EXPECT_TRUE(near(pixel(after.get(), int(c.left + p.x * c.scale), int(c.top + p.y * c.scale)), p.want))
          << p.x << "," << p.y;
    int top = int(c.top), bottom = int(c.top + 600 * c.scale);
    EXPECT_EQ(testing_app::litPixels(after.get(), 0, 0, c.w, top), 0) << "top bar";
    EXPECT_EQ(testing_app::litPixels(after.get(), 0, bottom, c.w, c.h), 0) << "bottom bar";
  }
  testing_app::resizeWindow(w, 1024, 600);
  auto back = testing_app::windowFrame(w);
  ASSERT_TRUE(back);
  EXPECT_EQ(testing_app::rowsDiffering(back.get(), 0, 0, before.get()), 0);
}

}  // namespace
