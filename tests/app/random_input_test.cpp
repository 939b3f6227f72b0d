// The whole game under a seeded stream of random input: touches in odd orders and
// far off the screen, back-key presses, alert answers, ads closed, waits, and
// changes of scene to every name, some asked for while a change still runs. After
// each chunk the state must be sane, and every run must end with the engine gone
// and nothing crashed. A failure prints the seed and the chunk's input.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "app/scene_registry.h"
#include "app/tcp_listener.h"
#include "engine/physics.h"
#include "engine/physics_records.h"

namespace {

using testing_app::Game;
using testing_app::GameSetup;
using testing_app::TcpListener;

constexpr int kChunks = 40;
constexpr int kActionsPerChunk = 25;
constexpr size_t kMaxPendingTimers = 200;
constexpr double kFarOff = 100000;  // touches reach this far beyond the screen

// Where the game's buttons are: the closed MENU tab, the open menu's grid and side
// column, the gate's hot spots, Close buttons; random points alone seldom hit them.
const std::vector<eng::Vec2>& hotPoints() {
  static const std::vector<eng::Vec2> points = [] {
    std::vector<eng::Vec2> p = {{244, 563}, {244, 150}, {437, 396}, {512, 180}, {512, 565}, {120, 470}};
    for (double x : {342.0, 532.0, 722.0, 912.0})
      for (double y : {222.0, 282.0, 342.0, 402.0, 502.0, 562.0}) p.push_back({x, y});
    for (double y : {222.0, 282.0, 342.0}) p.push_back({122, y});
    return p;
  }();
  return points;
}

bool finite(double v) { return std::isfinite(v); }

// Each check adds what it found wrong to the list.
void checkTree(const eng::DisplayObject& o, const std::string& where, std::vector<std::string>& faults) {
  if (!finite(o.x) || !finite(o.y) || !finite(o.rotation) || !finite(o.xScale) || !finite(o.yScale) ||
      !finite(o.alpha))
    faults.push_back("non-finite transform on " + std::string(o.kind()) + " '" + o.id + o.name + "' in " +
                     where);
  if (auto* img = dynamic_cast<const eng::Image*>(&o); img && (!finite(img->width) || !finite(img->height)))
    faults.push_back("non-finite size of " + img->file);
  if (auto* g = dynamic_cast<const eng::Group*>(&o))
    for (auto& c : g->children()) checkTree(*c, where, faults);
}

bool onStage(const eng::DisplayObject* o, const eng::Group& stage) {
  for (; o; o = o->parent())
    if (o == &stage) return true;
  return false;
}

void checkBodies(eng::Engine& e, std::vector<std::string>& faults) {
  b2World* world = e.physics().world();
  if (!world) return;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    auto* rec = reinterpret_cast<eng::BodyRecord*>(b->GetUserData().pointer);
    const b2Vec2& p = b->GetPosition();
    const b2Vec2& v = b->GetLinearVelocity();
    if (!finite(p.x) || !finite(p.y) || !finite(b->GetAngle()) || !finite(v.x) || !finite(v.y))
      faults.push_back("non-finite body state");
    if (!rec || rec->dead) continue;  // released this step; leaves the world after it
    if (!rec->obj || !onStage(rec->obj, e.stage()))
      faults.push_back("a body whose display object has left the stage");
  }
}

std::vector<std::string> saneState(eng::Engine& e) {
  std::vector<std::string> faults;
  checkTree(e.stage(), "stage", faults);
  checkTree(e.overlay(), "overlay", faults);
  checkBodies(e, faults);
  if (e.timers().pendingCount() > kMaxPendingTimers)
    faults.push_back(std::to_string(e.timers().pendingCount()) + " timers pending");
  if (!finite(e.now())) faults.push_back("the clock is not finite");
  return faults;
}

// The checks themselves see what they look for.
TEST(SaneState, FindsANanAndABodyOffTheStage) {
  Game g;
  EXPECT_TRUE(saneState(*g.engine).empty());
  g.engine->physics().start();
  auto crate = eng::newRect(&g.engine->stage(), 100, 100, 20, 20);
  g.engine->physics().addBody(crate);
  EXPECT_TRUE(saneState(*g.engine).empty());
  auto kept = g.engine->stage().detach(crate.get());  // off the stage, its body still in the world
  EXPECT_EQ(saneState(*g.engine).size(), 1u);
  g.engine->stage().insert(kept);
  crate->rotation = std::nan("");
  EXPECT_EQ(saneState(*g.engine).size(), 1u);
  crate->removeSelf();
  g.engine->physics().stop();
}

class RandomInput : public ::testing::TestWithParam<std::pair<const char*, unsigned>> {
 protected:
  TcpListener probeHost;  // the rate prompt's probe finds this, and nothing else
  std::unique_ptr<Game> g;
  std::mt19937 rng;
  std::ostringstream chunk;  // the chunk's input, as script lines where there is one

  void launch() {
    g = std::make_unique<Game>(GameSetup{.platform = GetParam().first, .probePort = probeHost.port()});
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

  eng::Vec2 point() {
    int kind = below(10);
    if (kind < 4) return hotPoints()[static_cast<size_t>(below(static_cast<int>(hotPoints().size())))];
    if (kind < 9) return {between(-60, 1084), between(-60, 660)};
    return {between(-kFarOff, kFarOff), between(-kFarOff, kFarOff)};
  }

  void touch(int id, eng::TouchPhase phase, eng::Vec2 p) {
    chunk << "touch " << id << " " << eng::phaseName(phase) << " " << p.x << " " << p.y << "\n";
    g->engine->queueTouch(id, phase, p.x, p.y);
  }
  void advance(double ms) {
    chunk << "advance " << ms << "\n";
    g->advance(ms);
  }
  void go(const std::string& name, eng::Transition t) {
    chunk << "# go " << name << (t == eng::Transition::None ? " at once" : "") << "\n";
    g->engine->scenes().go(name, t);
  }

  void act() {
    const auto& scenes = app::sceneTable();
    switch (below(12)) {
      case 0:
      case 1: {  // a tap, sometimes held, sometimes dragged off
        eng::Vec2 p = point();
        touch(0, eng::TouchPhase::Began, p);
        if (below(2)) advance(below(3) * eng::Engine::kFrameMs);
        if (below(3) == 0) touch(0, eng::TouchPhase::Moved, point());
        touch(0, eng::TouchPhase::Ended, below(4) ? p : point());
        break;
      }
      case 2: {  // any phase of either of two touches, in any order
        static constexpr eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                      eng::TouchPhase::Ended, eng::TouchPhase::Cancelled};
        touch(below(2) + 1, kPhases[below(4)], point());
        break;
      }
      case 3:
        chunk << "key back down\nkey back up\n";
        g->engine->queueKey("back", eng::KeyPhase::Down);
        g->engine->queueKey("back", eng::KeyPhase::Up);
        break;
      case 4:
        if (auto* a = g->engine->alerts().top()) {
          int answer = below(static_cast<int>(a->buttons.size()) + 1);
          chunk << "alert " << (answer ? std::to_string(answer) : "cancel") << "\n";
          g->engine->alerts().answer(answer);
        }
        break;
      case 5:
        chunk << "ad close\n";
        g->app->ads().closeTop();
        break;
      case 6:
      case 7:
        go(scenes[static_cast<size_t>(below(static_cast<int>(scenes.size())))].name,
           below(4) ? eng::Transition::Crossfade : eng::Transition::None);
        if (below(2)) {  // another change while this one runs
          advance(below(30) * eng::Engine::kFrameMs);
          go(scenes[static_cast<size_t>(below(static_cast<int>(scenes.size())))].name,
             eng::Transition::Crossfade);
        }
        break;
      case 8:
        advance(between(0, 700));
        break;
      default:
        advance(eng::Engine::kFrameMs);
        break;
    }
    if (g->engine->device().exitRequested) {  // YES on the EXIT alert: this run ends, the next begins
      chunk << "# the game exits\n";
      g.reset();
      launch();
    }
  }
};

TEST_P(RandomInput, StaysSaneAndEndsCleanly) {
  rng.seed(GetParam().second);
  chunk.precision(17);
  launch();
  // Every scene once by name first, so none is left to chance.
  for (const auto& s : app::sceneTable()) {
    chunk.str("");
    go(s.name, eng::Transition::Crossfade);
    advance(500);
    auto faults = saneState(*g->engine);
    ASSERT_TRUE(faults.empty()) << "entering " << s.name << ": " << faults.front();
  }
  for (int c = 0; c < kChunks; ++c) {
    chunk.str("");
    for (int i = 0; i < kActionsPerChunk; ++i) act();
    probeHost.acceptAll();
    auto faults = saneState(*g->engine);
    ASSERT_TRUE(faults.empty()) << "seed " << GetParam().second << ", chunk " << c << ": " << faults.front()
                                << "\ninput of the chunk:\n"
                                << chunk.str();
  }
  g.reset();  // the engine goes with whatever is still running
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput,
                         ::testing::Values(std::pair{"Linux", 1u}, std::pair{"Linux", 2u},
                                           std::pair{"Android", 3u}, std::pair{"Android", 4u}));

}  // namespace
