// Images decoded ahead of the first frame or of the next scene: handed over once
// each, taken by the renderer instead of the file, and failures reported as a
// plain load reports them.
#include "engine/image_preload.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/window.h"
#include "support/temp_dir.h"
#include "support/threads.h"

namespace {

namespace fs = std::filesystem;

// A w x h surface with SDL's software renderer drawing on it; the renderer goes
// first.
struct SoftwareTarget {
  explicit SoftwareTarget(int w = 1024, int h = 600)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {}
  ~SoftwareTarget() {
    if (sdl) SDL_DestroyRenderer(sdl);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  eng::SurfacePtr surface;
  SDL_Renderer* sdl;
};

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
    SoftwareTarget screen;
    EXPECT_NE(screen.sdl, nullptr);
    {
      eng::Renderer r(screen.sdl, engine_);
      r.usePreloaded(std::move(preload));
      r.draw();
    }
    return std::move(screen.surface);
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

  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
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
    EXPECT_TRUE(isColour(at(screen.surface.get(), 50, 50), kRed));
    EXPECT_TRUE(isColour(at(screen.surface.get(), 250, 50), kGreen));
    EXPECT_TRUE(isColour(at(screen.surface.get(), 450, 50), kMagenta));
    const auto& lines = eng::console().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), why), 1) << why;
    // Once drawn they are textures like any other: a purge after a frame without
    // them lets them go.
    engine_.stage().removeAll();
    r.draw();
    r.purgeUnused();
    EXPECT_EQ(r.cachedTextures(), 0u);
  }
}

// A door a decode can be held at. Opens by itself after a long while, so that a
// fault shows as a failed check rather than a run that never ends.
class Gate {
 public:
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  bool isOpen() {
    std::lock_guard lock(m_);
    return open_;
  }
  void pass() {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; })) open_ = true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

// The real decoder, counting its calls per file and the threads they ran on, and
// holding one file at a gate.
struct CountingDecoder {
  std::mutex m;
  std::map<std::string, int> calls;
  std::set<SDL_threadID> threads;
  std::string held;  // a path waiting at `gate` once its decode has begun
  Gate gate, begun;

  eng::ImagePreload::Decode fn() {
    return [this](const std::string& path, std::string& error) {
      {
        std::lock_guard lock(m);
        ++calls[fs::path(path).filename().string()];
        threads.insert(SDL_ThreadID());
      }
      if (path == held) {
        begun.open();
        gate.pass();
      }
      return eng::decodeImageFile(path, error);
    };
  }
  int callsFor(const std::string& file) {
    std::lock_guard lock(m);
    return calls.count(file) ? calls[file] : 0;
  }
};

TEST_F(ImagePreloadTest, ADecoderThatThrowsIsAFailedDecodeToldOnce) {
  writePng("fine.png", kGreen);
  struct Case {
    const char* name;
    unsigned threads;
    bool standard;  // a std::exception, or anything else
    std::string reason;
  } cases[] = {
      {"on a worker, std::exception", 2, true, "its decoder failed: no memory for rows"},
      {"on a worker, anything else", 2, false, "its decoder failed"},
      {"where it is drawn, std::exception", 0, true, "its decoder failed: no memory for rows"},
      {"where it is drawn, anything else", 0, false, "its decoder failed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each engine tells a file once: a fresh name per case.
    const std::string bad = "throws" + std::to_string(n++) + ".png";
    writePng(bad, kBlue);
    eng::ImagePreload::Options o;
    o.threads = c.threads;
    o.decode = [&](const std::string& p, std::string& error) -> SDL_Surface* {
      if (p != path(bad)) return eng::decodeImageFile(p, error);
      if (c.standard) throw std::runtime_error("no memory for rows");
      throw 42;
    };
    auto pool = std::make_shared<eng::ImagePreload>(o);
    pool->add({path(bad), path("fine.png")});
    const std::string want = "image: cannot load " + path(bad) + ": " + c.reason;
    const auto& lines = eng::console().lines();
    auto before = std::count(lines.begin(), lines.end(), want);
    engine_.stage().removeAll();
    eng::newImageRect(&engine_.stage(), bad, 100, 100, 0, 0);
    eng::newImageRect(&engine_.stage(), "fine.png", 100, 100, 200, 0);
    auto frame = drawWith(pool);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(isColour(at(frame.get(), 50, 50), kMagenta));
    EXPECT_TRUE(isColour(at(frame.get(), 250, 50), kGreen));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), want) - before, 1) << want;
  }
}

TEST_F(ImagePreloadTest, WithoutThreadsEveryImageDecodesWhereItIsDrawnAndThatIsToldOnce) {
  const std::string told = "image: no thread to decode on (no threads left): images decode as they are drawn";
  auto before = std::count(eng::console().lines().begin(), eng::console().lines().end(), told);
  const char* files[] = {"n1.png", "n2.png", "n3.png"};
  for (const char* f : files) writePng(f, kRed);
  CountingDecoder decoder;
  int asked = 0;
  eng::ImagePreload::Options o;
  o.decode = decoder.fn();
  o.makeThread = [&](SDL_ThreadFunction, const char*, void*) -> SDL_Thread* {
    ++asked;
    SDL_SetError("no threads left");
    return nullptr;
  };
  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
    r.usePreloaded(std::make_shared<eng::ImagePreload>(o));
    r.preload({"n1.png", "n2.png"});
    r.draw();
    r.preload({"n1.png", "n2.png", "n3.png"});  // tried again, not told again
    r.draw();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r.decodeThreads(), 0u);
    for (int i = 0; i < 3; ++i) eng::newImageRect(&engine_.stage(), files[i], 100, 100, 200.0 * i, 0);
    r.draw();
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(isColour(at(screen.surface.get(), 200 * i + 50, 50), kRed)) << files[i];
    for (const char* f : files) EXPECT_EQ(decoder.callsFor(f), 1) << f;
    EXPECT_EQ(decoder.threads, std::set<SDL_threadID>{SDL_ThreadID()});
  }
  auto after = std::count(eng::console().lines().begin(), eng::console().lines().end(), told);
  EXPECT_EQ(after - before, 1);
}

TEST_F(ImagePreloadTest, ANewListNeverWaitsForTheOldOnesWorkersAndKeepsWhatBothHave) {
  for (const char* f : {"slow.png", "old.png", "fresh.png"}) writePng(f, kGreen);
  CountingDecoder decoder;
  decoder.held = path("slow.png");
  eng::ImagePreload::Options o;
  o.threads = 2;
  o.decode = decoder.fn();
  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
    r.usePreloaded(std::make_shared<eng::ImagePreload>(o));
    r.preload({"slow.png", "old.png"});
    decoder.begun.pass();  // a worker is on slow.png, held
    r.preload({"slow.png", "fresh.png"});
    r.draw();  // a frame that does not draw slow.png does not wait for it
    EXPECT_FALSE(decoder.gate.isOpen()) << "the new list or the frame waited for a worker";
    decoder.gate.open();
    drawUntilCached(r, 2, [&] { r.draw(); });
    EXPECT_EQ(r.cachedTextures(), 2u) << "old.png was let go of";
    EXPECT_EQ(decoder.callsFor("slow.png"), 1) << "the file both lists have was decoded again";
    EXPECT_EQ(decoder.callsFor("fresh.png"), 1);
    fs::remove(path("slow.png"));
    fs::remove(path("fresh.png"));
    eng::newImageRect(&engine_.stage(), "slow.png", 100, 100, 0, 0);
    eng::newImageRect(&engine_.stage(), "fresh.png", 100, 100, 200, 0);
    r.draw();
    EXPECT_TRUE(isColour(at(screen.surface.get(), 50, 50), kGreen));
    EXPECT_TRUE(isColour(at(screen.surface.get(), 250, 50), kGreen));
  }
}

TEST_F(ImagePreloadTest, ATextureBothListsHaveStaysThroughAPurgeTheOtherGoes) {
  writePng("shared.png", kRed);
  writePng("only-old.png", kBlue);
  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
    r.preload({"shared.png", "only-old.png"});
    drawUntilCached(r, 2, [&] { r.draw(); });
    ASSERT_EQ(r.cachedTextures(), 2u);
    r.preload({"shared.png"});
    r.draw();
    r.purgeUnused();
    EXPECT_EQ(r.cachedTextures(), 1u) << "only shared.png is still awaited";
    fs::remove(path("shared.png"));
    eng::newImageRect(&engine_.stage(), "shared.png", 100, 100, 0, 0);
    r.draw();
    EXPECT_TRUE(isColour(at(screen.surface.get(), 50, 50), kRed));
  }
}

TEST_F(ImagePreloadTest, AFrameWaitsOnlyForTheImageItDrawsThatAWorkerHolds) {
  writePng("held.png", kBlue);
  CountingDecoder decoder;
  decoder.held = path("held.png");
  eng::ImagePreload::Options o;
  o.decode = decoder.fn();
  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
    auto pool = std::make_shared<eng::ImagePreload>(o);
    r.usePreloaded(pool);
    r.preload({"held.png"});
    decoder.begun.pass();
    eng::newImageRect(&engine_.stage(), "held.png", 100, 100, 0, 0);
    std::thread opener([&] {
      SDL_Delay(20);
      decoder.gate.open();
    });
    r.draw();  // takes the worker's picture once it is done
    opener.join();
    EXPECT_TRUE(isColour(at(screen.surface.get(), 50, 50), kBlue));
    EXPECT_EQ(decoder.callsFor("held.png"), 1);
    SDL_Surface* s = nullptr;
    std::string error;
    EXPECT_FALSE(pool->take(path("held.png"), s, error)) << "the frame read the file instead";
  }
}

TEST_F(ImagePreloadTest, TheQuietScopeEndsTheWorkersAndNothingIsLost) {
  std::vector<std::string> first, all;
  for (int i = 0; i < 24; ++i) {
    all.push_back("big" + std::to_string(i) + ".png");
    writePng(all.back(), kBlue, SDL_PIXELFORMAT_ARGB8888, 256, 256);
    if (i < 16) first.push_back(all.back());
  }
  CountingDecoder decoder;
  eng::ImagePreload::Options o;
  o.decode = decoder.fn();
  SoftwareTarget screen;
  ASSERT_NE(screen.sdl, nullptr);
  {
    eng::Renderer r(screen.sdl, engine_);
    size_t before = testing_app::threadsOfThisProcess();
    r.usePreloaded(std::make_shared<eng::ImagePreload>(o));
    r.preload(first);
    EXPECT_GT(r.decodeThreads(), 0u);
    {
      auto quiet = engine_.background().quiet();
      EXPECT_EQ(r.decodeThreads(), 0u);
      // Fewer if a thread of another test ended meanwhile.
      EXPECT_LE(testing_app::threadsOnceAtMost(before), before);
      // Meanwhile no worker starts: a new list waits, and what is drawn decodes here.
      r.preload(all);
      eng::newImageRect(&engine_.stage(), "big23.png", 100, 100, 0, 0);
      r.draw();
      r.draw();
      EXPECT_EQ(r.decodeThreads(), 0u);
      EXPECT_LE(testing_app::threadsOnceAtMost(before), before);
      EXPECT_TRUE(isColour(at(screen.surface.get(), 50, 50), kBlue));
      EXPECT_EQ(decoder.callsFor("big23.png"), 1);
    }
    drawUntilCached(r, all.size(), [&] { r.draw(); });
    EXPECT_EQ(r.cachedTextures(), all.size());
    for (const std::string& f : all) EXPECT_EQ(decoder.callsFor(f), 1) << f;
  }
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

TEST_F(ImagePreloadTest, ImagesToDrawAreThoseTheRendererDraws) {
  struct Place {
    const char* file;
    double cx, cy, w, h;
    double rotation = 0;
    double groupY = 0;  // in a group moved this far down
  } places[] = {
      {"left-margin.png", -128, 300, 256, 768},  // the side margins of a 1024 x 600 window
      {"right-margin.png", 1152, 300, 256, 768},         {"below.png", 500, 650, 100, 100},
      {"closed-menu.png", 500, 300, 180, 180, 0, 700},   {"turned-off-a-corner.png", -60, -60, 100, 20, 45},
      {"ending-on-the-top.png", 500, -50, 100, 100},     {"hair-inside.png", -127.99, 300, 256, 768},
      {"turned-reaching-in.png", -60, 300, 10, 200, 90}, {"in-sight.png", 500, 300, 100, 100},
  };
  eng::Group& stage = engine_.stage();
  for (const Place& p : places) {
    writePng(p.file, kGreen);
    auto g = eng::newGroup(&stage);
    g->y = p.groupY;
    auto img = eng::newImageRect(g.get(), p.file, p.w, p.h);
    img->x = p.cx;
    img->y = p.cy;
    img->rotation = p.rotation;
  }
  struct Window {
    const char* name;
    int w, h;
    std::vector<std::string> want;
  } windows[] = {
      {"as large as the content", 1024, 600, {"hair-inside.png", "turned-reaching-in.png", "in-sight.png"}},
      {"wide: the margins show",
       1600,
       600,
       {"left-margin.png", "right-margin.png", "hair-inside.png", "turned-reaching-in.png", "in-sight.png"}},
  };
  for (const Window& win : windows) {
    SCOPED_TRACE(win.name);
    engine_.content().resize(win.w, win.h);
    std::vector<std::string> want;
    for (const std::string& f : win.want) want.push_back(path(f));
    EXPECT_EQ(eng::imagesToDraw(engine_), want);
    // The renderer draws those, and no more.
    SoftwareTarget screen(win.w, win.h);
    ASSERT_NE(screen.sdl, nullptr);
    std::vector<std::string> drawn;
    {
      eng::Renderer r(screen.sdl, engine_);
      eng::DrawList calls;
      r.recordInto(&calls);
      r.draw();
      for (const eng::DrawCall& c : calls) drawn.push_back(c.image);
    }
    EXPECT_EQ(drawn, win.want);
  }
}

}  // namespace
