// Images decoded ahead of the first frame or of the next scene: handed over once
// each, taken by the renderer instead of the file, and failures reported as a
// plain load reports them.
#include "engine/image_preload.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/window.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ImagePreloadTest : public ::testing::Test {
 protected:
  ImagePreloadTest() : dir_(folder_.path()), engine_(options(dir_)) {}

  static eng::EngineOptions options(const fs::path& dir) {
    fs::create_directories(dir / "images");
    eng::EngineOptions o;
    o.assetsDir = dir.string();
    return o;
  }

  std::string path(const std::string& file) const { return (dir_ / "images" / file).string(); }

  // A w x h picture of one colour; RGB888 surfaces are saved without alpha.
  void writePng(const std::string& file, SDL_Color c, Uint32 format = SDL_PIXELFORMAT_ARGB8888, int w = 4,
                int h = 4) {
    eng::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), path(file).c_str()), 0) << IMG_GetError();
  }

  // Draws one frame with a new renderer that was handed `preload`.
  eng::SurfacePtr drawWith(std::shared_ptr<eng::ImagePreload> preload) {
    eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    EXPECT_NE(sdl, nullptr);
    {
      eng::Renderer r(sdl, engine_);
      r.usePreloaded(std::move(preload));
      r.draw();
    }
    SDL_DestroyRenderer(sdl);
    return target;
  }

  static SDL_Color at(SDL_Surface* s, int x, int y) {
    Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_Color c{};
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  testing_app::TempDir folder_;
  fs::path dir_;
  eng::Engine engine_;
};

::testing::AssertionResult isColour(SDL_Color got, SDL_Color want) {
  if (got.r == want.r && got.g == want.g && got.b == want.b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "), want (" << int(want.r)
         << "," << int(want.g) << "," << int(want.b) << ")";
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kMagenta{255, 0, 255, 255};

TEST_F(ImagePreloadTest, EachFileIsHandedOverOnceWhateverTheWorkers) {
  for (unsigned threads : {0u, 1u, 4u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i) {
      writePng("p" + std::to_string(i) + ".png", kRed, SDL_PIXELFORMAT_ARGB8888, i, 2 * i);
      paths.push_back(path("p" + std::to_string(i) + ".png"));
    }
    paths.push_back(paths[2]);  // a file asked for twice is decoded once
    eng::ImagePreload preload(paths, threads);
    // Taken in an order of their own; p6 is never taken and goes with the preload.
    for (int i : {5, 1, 3, 2, 4}) {
      SDL_Surface* s = nullptr;
      std::string error = "unset";
      ASSERT_TRUE(preload.take(paths[size_t(i - 1)], s, error)) << i;
      ASSERT_NE(s, nullptr) << i;
      EXPECT_EQ(s->w, i);
      EXPECT_EQ(s->h, 2 * i);
      EXPECT_EQ(error, "");
      SDL_FreeSurface(s);
      EXPECT_FALSE(preload.take(paths[size_t(i - 1)], s, error)) << "taken twice: " << i;
    }
    SDL_Surface* s = nullptr;
    std::string error;
    EXPECT_FALSE(preload.take(path("never-asked.png"), s, error));
    EXPECT_EQ(s, nullptr);
  }
}

TEST_F(ImagePreloadTest, RendererTakesThePreloadedPicturesInsteadOfDecoding) {
  writePng("alpha.png", kRed);
  writePng("opaque.png", kGreen, SDL_PIXELFORMAT_RGB888);
  eng::SurfacePtr probe(IMG_Load(path("opaque.png").c_str()));
  ASSERT_TRUE(probe);
  ASSERT_EQ(probe->format->BytesPerPixel, 3);  // the widened kind
  writePng("late.png", kBlue);
  eng::newImageRect(&engine_.stage(), "alpha.png", 100, 100, 0, 0);
  eng::newImageRect(&engine_.stage(), "opaque.png", 100, 100, 200, 0);
  eng::newImageRect(&engine_.stage(), "alpha.png", 100, 100, 0, 200);  // the same file again
  auto late = eng::newImageRect(&engine_.stage(), "late.png", 100, 100, 400, 0);
  late->visible = false;
  auto preload = std::make_shared<eng::ImagePreload>(eng::imagesToDraw(engine_));
  late->visible = true;  // shown after the preload started: read from its file

  auto frame = drawWith(preload);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(isColour(at(frame.get(), 50, 50), kRed));
  EXPECT_TRUE(isColour(at(frame.get(), 50, 250), kRed));
  EXPECT_TRUE(isColour(at(frame.get(), 250, 50), kGreen));
  EXPECT_TRUE(isColour(at(frame.get(), 450, 50), kBlue));
  // The renderer took both preloaded files (nothing is left to take) and decoded
  // none of them again.
  for (const char* file : {"alpha.png", "opaque.png"}) {
    SDL_Surface* s = nullptr;
    std::string error;
    EXPECT_FALSE(preload->take(path(file), s, error)) << file;
  }
}

// What a failed load says, the way a load without a preload says it.
TEST_F(ImagePreloadTest, AFailedDecodeLogsOneLineAndDrawsTheMissingImage) {
  std::ofstream(path("garbage.png")) << "not a picture at all";
  std::ofstream(path("empty.png")).flush();
  for (const char* file : {"no-such-file.png", "garbage.png", "empty.png"}) {
    SCOPED_TRACE(file);
    std::string p = path(file);
    ASSERT_EQ(IMG_Load(p.c_str()), nullptr);
    const std::string want = "image: cannot load " + p + ": " + IMG_GetError();
    engine_.stage().removeAll();
    eng::newImageRect(&engine_.stage(), file, 100, 100, 0, 0);
    auto preload = std::make_shared<eng::ImagePreload>(eng::imagesToDraw(engine_));
    SDL_ClearError();  // the reason must come with the preload, not from this thread
    auto frame = drawWith(preload);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(isColour(at(frame.get(), 50, 50), kMagenta));
    drawWith(nullptr);  // a second renderer does not tell again
    const auto& lines = eng::console().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1) << want;
  }
}

// Draws empty frames until the renderer holds `textures`, as the frames of a
// loading scene would while the workers decode.
void drawUntilCached(eng::Renderer& r, size_t textures, const std::function<void()>& draw) {
  for (int i = 0; i < 5000 && r.cachedTextures() < textures; ++i) {
    draw();
    SDL_Delay(1);
  }
}

TEST_F(ImagePreloadTest, ImagesSoonAreTexturesBeforeTheirFirstFrameAndSurviveAPurge) {
  writePng("red.png", kRed);
  writePng("green.png", kGreen);
  const std::string missing = path("never-there.png");
  ASSERT_EQ(IMG_Load(missing.c_str()), nullptr);
  const std::string why = "image: cannot load " + missing + ": " + IMG_GetError();

  eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    eng::Renderer r(sdl, engine_);
    r.preload({"red.png", "green.png", "never-there.png", "red.png"});
    drawUntilCached(r, 3, [&] { r.draw(); });
    ASSERT_EQ(r.cachedTextures(), 3u);
    // Gone from the disk, and more frames without them and a garbage collection
    // before the scene shows them: what is drawn now can only come from the preload.
    fs::remove(path("red.png"));
    fs::remove(path("green.png"));
    r.draw();
    r.purgeUnused();
    eng::newImageRect(&engine_.stage(), "red.png", 100, 100, 0, 0);
    eng::newImageRect(&engine_.stage(), "green.png", 100, 100, 200, 0);
    eng::newImageRect(&engine_.stage(), "never-there.png", 100, 100, 400, 0);
    r.draw();
    EXPECT_TRUE(isColour(at(target.get(), 50, 50), kRed));
    EXPECT_TRUE(isColour(at(target.get(), 250, 50), kGreen));
    EXPECT_TRUE(isColour(at(target.get(), 450, 50), kMagenta));
    const auto& lines = eng::console().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), why), 1) << why;
    // Once drawn they are textures like any other: a purge after a frame without
    // them lets them go.
    engine_.stage().removeAll();
    r.draw();
    r.purgeUnused();
    EXPECT_EQ(r.cachedTextures(), 0u);
  }
  SDL_DestroyRenderer(sdl);
}

// Threads of this process, from the kernel's own list.
size_t threadCount() {
  size_t n = 0;
  for (auto& e : fs::directory_iterator("/proc/self/task")) n += e.is_directory() ? 1 : 0;
  return n;
}

TEST_F(ImagePreloadTest, FinishingAPreloadLeavesNoWorkerRunningAndKeepsWhatItDecoded) {
  std::vector<std::string> files;
  for (int i = 0; i < 24; ++i) {
    files.push_back("big" + std::to_string(i) + ".png");
    writePng(files.back(), kBlue, SDL_PIXELFORMAT_ARGB8888, 512, 512);
  }
  eng::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    eng::Renderer r(sdl, engine_);
    size_t before = threadCount();
    r.preload(files);
    r.finishPreload();
    EXPECT_LE(threadCount(), before);  // fewer if a thread of another test ended meanwhile
    EXPECT_EQ(r.cachedTextures(), files.size());
  }
  SDL_DestroyRenderer(sdl);
}

TEST_F(ImagePreloadTest, AWindowDecodesTheImagesTheEngineSaysAreComing) {
  writePng("soon.png", kBlue);
  eng::Window w(engine_, 1024, 600);
  engine_.imagesSoon({"soon.png"});
  drawUntilCached(w.renderer(), 1, [&] { w.present(); });
  EXPECT_EQ(w.renderer().cachedTextures(), 1u);
}

TEST_F(ImagePreloadTest, ImagesToDrawFollowsTheDrawingOrderOnceEach) {
  eng::Group& stage = engine_.stage();
  auto back = eng::newGroup(&stage);
  eng::newImage(engine_, back.get(), "a.png");
  eng::newImage(engine_, back.get(), "b.png");
  auto hidden = eng::newGroup(&stage);
  hidden->visible = false;
  eng::newImage(engine_, hidden.get(), "hidden.png");
  eng::newImage(engine_, &stage, "clear.png")->alpha = 0;
  eng::newRect(&stage, 0, 0, 10, 10);
  eng::newImage(engine_, &stage, "a.png");
  eng::newImage(engine_, &stage, "c.png");
  eng::newImage(engine_, &engine_.overlay(), "top.png");
  eng::newImage(engine_, &engine_.overlay(), "b.png");
  std::vector<std::string> want;
  for (const char* f : {"a.png", "b.png", "c.png", "top.png"}) want.push_back(path(f));
  EXPECT_EQ(eng::imagesToDraw(engine_), want);
}

}  // namespace
