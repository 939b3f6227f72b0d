// Items wholly outside the target are skipped: fewer draw calls, the same pixels.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Image, Rect, Circle, Text };
enum class Expect { Drawn, Skipped, Either };  // Either: only the pixels are checked

struct Case {
  const char* name;
  Kind kind;
  double cx, cy;  // centre on the 1024 x 600 target
  double w, h;    // a circle's radius is w
  double rotation = 0, xScale = 1, yScale = 1;
  eng::BlendMode blend = eng::BlendMode::Normal;
  Expect expect = Expect::Drawn;
};

class RenderSkipTest : public ::testing::Test {
 protected:
  RenderSkipTest() : dir_(folder_.path()), engine_(options(dir_)) {
    eng::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    IMG_SavePNG(s.get(), (dir_ / "images" / "pink.png").string().c_str());
  }

  static eng::EngineOptions options(const fs::path& dir) {
    fs::create_directories(dir / "images");
    eng::EngineOptions o;
    o.assetsDir = dir.string();
    return o;
  }

  void place(const Case& c) {
    eng::Group& stage = engine_.stage();
    stage.removeAll();
    eng::DisplayPtr obj;
    switch (c.kind) {
      case Kind::Image:
        obj = eng::newImageRect(&stage, "pink.png", c.w, c.h);
        break;
      case Kind::Rect:
        obj = eng::newRect(&stage, 0, 0, c.w, c.h);
        break;
      case Kind::Circle:
        obj = eng::newCircle(&stage, 0, 0, c.w);
        break;
      case Kind::Text:
        obj = eng::newText(engine_, &stage, "Skip me", 0, 0, "Helvetica-Bold", c.h);
        break;
    }
    obj->x = c.cx;
    obj->y = c.cy;
    obj->rotation = c.rotation;
    obj->xScale = c.xScale;
    obj->yScale = c.yScale;
    obj->blend = c.blend;
  }

  // One frame on a fresh software target of w x h pixels; `calls` gets what was
  // drawn, `textures` how many textures the renderer made for it.
  eng::SurfacePtr draw(bool skip, eng::DrawList& calls, int w = 1024, int h = 600,
                       size_t* textures = nullptr) {
    eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    EXPECT_NE(sdl, nullptr);
    {
      eng::Renderer r(sdl, engine_);
      r.skipOffTarget(skip);
      r.recordInto(&calls);
      r.draw();
      if (textures) *textures = r.cachedTextures();
    }
    SDL_DestroyRenderer(sdl);
    return target;
  }

  testing_app::TempDir folder_;
  fs::path dir_;
  eng::Engine engine_;
};

int rowsThatDiffer(SDL_Surface* a, SDL_Surface* b) {
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    n += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                     static_cast<Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0;
  return n;
}

TEST_F(RenderSkipTest, OnlyItemsWhollyOutsideAreSkippedAndNoPixelChanges) {
  using enum Kind;
  using enum Expect;
  const auto add = eng::BlendMode::Add;
  const Case cases[] = {
      {"inside", Rect, 500, 300, 100, 50},
      {"across the left edge", Rect, 10, 300, 100, 50},
      {"across the right edge", Image, 1020, 300, 100, 50},
      {"across the top edge", Circle, 500, -20, 30, 0},
      {"across the bottom edge", Text, 500, 600, 0, 40},
      {"left of it", Rect, -60, 300, 100, 50, 0, 1, 1, {}, Skipped},
      {"right of it", Image, 1090, 300, 100, 50, 0, 1, 1, {}, Skipped},
      {"above it", Circle, 500, -40, 30, 0, 0, 1, 1, {}, Skipped},
      {"below it", Text, 500, 800, 0, 40, 0, 1, 1, {}, Skipped},
      {"far off a corner", Image, -500, -500, 100, 50, 0, 1, 1, {}, Skipped},
      {"added, outside", Image, 1100, 650, 100, 50, 0, 1, 1, add, Skipped},
      {"added, across the edge", Image, 1050, 300, 100, 50, 0, 1, 1, add},
      // Turned or stretched, the same item reaches in or stays out.
      {"tall, left of it", Rect, -60, 300, 10, 200, 0, 1, 1, {}, Skipped},
      {"tall turned flat, reaching in", Rect, -60, 300, 10, 200, 90},
      {"small, scaled up to reach in", Rect, -30, 300, 10, 10, 0, 8, 8},
      {"circle stretched across the edge", Circle, -50, 300, 20, 0, 0, 3, 1},
      {"text scaled past the edge", Text, 1060, 300, 0, 20, 0, 3, 3},
      // A bar by the top-left corner: turned one way it pokes in, the other way
      // only its bounding box overlaps, and further out it misses altogether.
      {"bar poking in at a corner", Rect, -40, -40, 200, 10, 45},
      {"bar beside a corner", Rect, -40, -40, 200, 10, -45, 1, 1, {}, Either},
      {"bar off a corner", Image, -120, -120, 200, 10, 45, 1, 1, {}, Skipped},
      // Ending exactly on an edge lights no pixel; a hair inside is drawn.
      {"ending on the left edge", Rect, -50, 300, 100, 50, 0, 1, 1, {}, Skipped},
      {"ending on the right edge", Image, 1074, 300.5, 100, 50, 0, 1, 1, {}, Skipped},
      {"ending on the top edge", Image, 500.25, -25, 100, 50, 0, 1, 1, {}, Skipped},
      {"ending on the bottom edge", Rect, 500.5, 625, 100, 50, 0, 1, 1, {}, Skipped},
      {"added, ending on the left edge", Image, -50, 300, 100, 50, 0, 1, 1, add, Skipped},
      {"circle touching the left edge", Circle, -30, 300, 30, 0, 0, 1, 1, {}, Skipped},
      {"circle touching the bottom edge", Circle, 500, 630, 30, 0, 0, 1, 1, {}, Skipped},
      {"a hair left of the left edge", Image, -50.001, 300, 100, 50, 0, 1, 1, {}, Skipped},
      {"a hair below the bottom edge", Rect, 500, 625.001, 100, 50, 0, 1, 1, {}, Skipped},
      {"a hair inside the left edge", Image, -49.99, 300, 100, 50},
      {"a hair inside the right edge", Rect, 1073.99, 300, 100, 50},
      {"circle a hair inside the top edge", Circle, 500, -29.99, 30, 0},
      // Turned: what counts is the turned quad's box.
      {"square turned, its corner a hair off the left edge",
       Image,
       -70.72,
       300,
       100,
       100,
       45,
       1,
       1,
       {},
       Skipped},
      {"square turned, its corner reaching in", Image, -70.7, 300, 100, 100, 45},
      {"tall bar turned flat, ending above the top edge", Rect, 500, -5.001, 10, 200, 90, 1, 1, {}, Skipped},
      // Text is rasterised only when it may reach in, and its quad is what counts.
      {"text just below the bottom edge", Text, 500, 640, 0, 40, 0, 1, 1, {}, Skipped},
      {"text just right of the right edge", Text, 1110, 300, 0, 40, 0, 1, 1, {}, Skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c);
    eng::DrawList skipping, all;
    eng::SurfacePtr got = draw(true, skipping);
    eng::SurfacePtr want = draw(false, all);
    ASSERT_TRUE(got && want);
    ASSERT_EQ(all.size(), 1u);  // every case draws one thing when nothing is skipped
    if (c.expect != Either) {
      EXPECT_EQ(skipping.size(), c.expect == Drawn ? 1u : 0u);
    }
    EXPECT_EQ(rowsThatDiffer(got.get(), want.get()), 0);
  }
}

TEST_F(RenderSkipTest, NothingOutOfSightIsDecodedOrRasterised) {
  // Each case names a file that is not there: loading it would log a line.
  struct Placement {
    const char* name;
    Kind kind;
    double cx, cy, w, h;
    double rotation = 0;
    double groupY = 0;  // the item sits in a group this far down
    bool inSight = false;
  } cases[] = {
      {"image ending on the left edge", Kind::Image, -128, 300, 256, 768},
      {"image ending on the right edge", Kind::Image, 1152, 300, 256, 768},
      {"image in a group moved below the window", Kind::Image, 500, 300, 180, 180, 0, 700},
      {"image turned off the top", Kind::Image, 500, -90, 100, 100, 45},
      {"image a hair inside the left edge", Kind::Image, -127.9, 300, 256, 768, 0, 0, true},
      {"text below the window", Kind::Text, 500, 700, 0, 40},
      {"text in a group moved below the window", Kind::Text, 500, 300, 0, 40, 0, 700},
      {"text right of the window", Kind::Text, 1250, 300, 0, 40},
      {"text across the bottom edge", Kind::Text, 500, 600, 0, 40, 0, 0, true},
  };
  int n = 0;
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.stage().removeAll();
    auto group = eng::newGroup(&engine_.stage());
    group->y = c.groupY;
    const std::string file = "not-there-" + std::to_string(n++) + ".png";
    eng::DisplayPtr obj;
    if (c.kind == Kind::Image)
      obj = eng::newImageRect(group.get(), file, c.w, c.h);
    else
      obj = eng::newText(engine_, group.get(), "Skip me", 0, 0, "Helvetica-Bold", c.h);
    obj->x = c.cx;
    obj->y = c.cy;
    obj->rotation = c.rotation;
    eng::DrawList calls;
    size_t textures = 0;
    ASSERT_TRUE(draw(true, calls, 1024, 600, &textures));
    EXPECT_EQ(textures, c.inSight ? 1u : 0u);
    const std::string told = "image: cannot load " + (dir_ / "images" / file).string();
    EXPECT_EQ(eng::console().contains(told), c.inSight && c.kind == Kind::Image) << told;
  }
}

TEST_F(RenderSkipTest, TheTargetIsTheWholeSurfaceNotTheContent) {
  // Letterboxed or scaled, what lies beyond the content but on the target is drawn.
  struct Target {
    const char* name;
    int w, h;
    double left, top;  // of a 50-unit square, in content units
  } targets[] = {
      {"in the side margin of a wide window", 1600, 600, -250, 100},
      {"far down a twice-as-large picture", 2048, 1200, 800, 500},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    engine_.content().resize(t.w, t.h);
    engine_.stage().removeAll();
    eng::newRect(&engine_.stage(), t.left, t.top, 50, 50);
    eng::DrawList calls;
    eng::SurfacePtr got = draw(true, calls, t.w, t.h);
    ASSERT_TRUE(got);
    EXPECT_EQ(calls.size(), 1u);
  }
}

}  // namespace
