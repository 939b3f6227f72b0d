// The range scene frame: build and tear-down in their fixed orders, the fire and
// frame handlers, and the raise that keeps the menu and the bars on top.
#include "scenes/range/range_scene.h"

#include "engine/particles.h"
#include "scenes/fonts.h"
#include "scenes/garbage_timer.h"
#include "scenes/range/shot_effects.h"

namespace range {

namespace {

// Builds one shooting scene in a fixed order, runs it from touch and frame events, and takes it
// down once. create() fills the members step by step with the slot steps in between, so a step may
// use only what earlier steps have made. After that onTouch() hands a press to fire(), which makes
// the bullet and arms the effects, while onFrame() moves the gun and the particles on. built_ and
// cleaned_ guard clean(), which stops physics and the handlers before it releases sounds, timers
// and menu.
constexpr double kW = eng::ContentArea::kWidth;
constexpr double kH = eng::ContentArea::kHeight;

// Calling an empty std::function throws, so this test is what makes a slot optional.
void run(const SceneStep& step, RangeScene& scene) {
  if (step) step(scene);
}

}  // namespace

// self_ owns a pointer to the scene, not the scene itself, so it expires when the scene is
// destroyed and keeps nothing alive.
RangeScene::RangeScene(RangeContext ctx, RangeSlots slots, std::any state)
    : ctx_(std::move(ctx)),
      state_(std::move(state)),
      slots_(std::move(slots)),
      self_(std::make_shared<RangeScene*>(this)) {}

RangeScene::~RangeScene() {
  // A scene dropped without its clean (an app shutting down) still lets go of the
  // shared services it holds.
  if (built_ && !cleaned_) clean();
}

eng::GroupPtr RangeScene::create() {
  eng::Engine& e = engine();
  built_ = true;
  // 1-2
  garbageTimer_ = scenes::startGarbageTimer(e);
  run(slots_.earlyTimer, *this);
  // 3-6
  group_ = eng::newGroup(nullptr);
  menu_ = std::make_unique<menus::TabMenu>(e);
  titleOffset_ = (e.content().actualHeight - kH) / 2;
  // 7: all before any body exists
  e.physics().start();
  e.physics().setGravity(slots_.gravity.x, slots_.gravity.y);
  e.physics().setScale(kPhysicsScale);
  // 8-11
  font_ = scenes::fontFor(e.device().platformName);
  buildFrameObjects();
  // 12
  loadFrameSounds();
  // 13-14
  run(slots_.targets, *this);
  buildMenu();
  // 15-18
  e.particles().layer();
  shotSound_ = e.audio().load("shot.wav");
  gun_ = std::make_unique<Gun>(e, *group_);
  shot_effects::create(e.particles(), gun_->group()->x, gun_->group()->y, shotSound_);
  // 19
  frameListener_ = e.onFrame([this](const eng::FrameEvent&) { onFrame(); });
  fireListener_ = e.touches().addScreenListener([this](const eng::TouchEvent& ev) { return onTouch(ev); });
  // 20-23
  WallPlan walls;
  walls.screenOriginX = e.content().screenOriginX;
  walls.screenOriginY = e.content().screenOriginY;
  walls.floorDepth = slots_.floorDepth;
  walls.handler = slots_.wallRule ? slots_.wallRule : eng::CollisionFn(wallRemovesAnything);
  walls_ = buildBoundaryWalls(e.physics(), *group_, walls);
  raise();
  if (slots_.collisionHookUp) {
    slots_.collisionHookUp(*this);
  } else {
    for (auto& s : stands_) attachStandHandler(s.get());
  }
  menu_->addMoreGames();

  std::weak_ptr<RangeScene*> weak = self_;
  e.addDumpSection("range", [weak]() -> nlohmann::json {
    auto self = weak.lock();
    return self ? (*self)->dump() : nlohmann::json(nullptr);
  });
  return group_;
}

void RangeScene::buildFrameObjects() {
  background_ = eng::newImage(engine(), group_.get(), "bricks.png");
  background_->x = kW / 2;
  background_->y = kH / 2;
  menus::MarginBars bars = menus::addMarginBars(*group_);
  leftBar_ = bars.left;
  rightBar_ = bars.right;
  run(slots_.extraLabels, *this);
  title_ = eng::newLabel(engine(), group_.get(), ctx_.title, 0, 0, 320, 35, font_, 40,
                         eng::Color{255, 255, 255, 255}, eng::Align::Left);
  title_->x = 20;
  title_->y = 5 - titleOffset_;
  title_->alpha = 0.7;
  run(slots_.extraObjects, *this);
}

void RangeScene::loadFrameSounds() {
  clickSound_ = engine().audio().load("buttonpress.wav");
  launchSound_ = engine().audio().load("sound-release.wav");
  run(slots_.extraSounds, *this);
}

void RangeScene::buildMenu() {
  menus::TabMenu::Host host;
  host.sceneGroup = group_.get();
  host.leftBar = leftBar_;
  host.rightBar = rightBar_;
  host.clickSound = clickSound_;
  host.font = font_;
  host.afterVerticalDivider = slots_.menuAfterVerticalDivider;
  host.tossMode = ctx_.tossMode;
  menu_->build(std::move(host));
}

// Does its work at most once, and only after create(). The destructor may therefore follow an
// explicit clean() without releasing anything twice.
void RangeScene::clean() {
  if (!built_ || cleaned_) return;
  cleaned_ = true;
  eng::Engine& e = engine();
  // 1: no collision event may arrive while the bodies go
  e.physics().stop();
  // 2
  frameListener_.reset();
  fireListener_.reset();
  run(slots_.tearDownAfterHandlers, *this);
  // 3-4
  e.audio().stopAll();
  e.audio().release(clickSound_);
  e.audio().release(launchSound_);
  e.audio().release(shotSound_);
  for (auto& s : extraSounds_) e.audio().release(s);
  extraSounds_.clear();
  // 5
  garbageTimer_.cancel();
  for (auto& t : timers_) t.cancel();
  timers_.clear();
  // 6
  if (menu_) menu_->tearDown();
  // menu_ stays allocated, so menuState() still works, but tabMenu() returns null from here on.
  menuTornDown_ = true;
  // 7: frees the five effect names for the next range scene
  e.particles().cleanUp();
}

void RangeScene::addTimer(eng::TimerHandle timer) {
  // erase_if keeps the remaining handles in order, which the cancel order in clean() depends on.
  std::erase_if(timers_, [](const eng::TimerHandle& t) { return !t.pending(); });
  timers_.push_back(std::move(timer));
}

size_t RangeScene::pendingTimers() const {
  size_t n = 0;
  for (auto& t : timers_) n += t.pending() ? 1 : 0;
  return n;
}

eng::SoundPtr RangeScene::loadSound(const std::string& file) {
  auto s = engine().audio().load(file);
  extraSounds_.push_back(s);
  return s;
}

// Attaches no handler. create() does that once, after the walls, so a stand added later needs its
// own attachStandHandler() call.
eng::BodyRef RangeScene::addStand(const eng::DisplayPtr& standImage) {
  auto body = makeStand(engine().physics(), *group_, standImage);
  stands_.push_back(standImage);
  return body;
}

void RangeScene::attachStandHandler(const eng::DisplayObject* obj) {
  engine().physics().bodyOf(obj).addCollisionListener(standCollision);
}

void RangeScene::raise() { menu_->raise(); }

bool RangeScene::onTouch(const eng::TouchEvent& ev) {
  if (ev.phase == eng::TouchPhase::Began && menu_->isDown()) fire(ev.y);
  return false;
}

void RangeScene::fire(double touchY) {
  eng::Engine& e = engine();
  auto& gunGroup = gun_->group();
  auto bullet = makeBullet(e, *group_, gunGroup->x + Gun::kBulletDx, touchY + Gun::kBulletDy);
  // At the centre, so the bullet gets no spin.
  e.physics().bodyOf(bullet.get()).applyForce(kBulletForce, 0, bullet->x, bullet->y);
  gun_->moveTo(touchY);
  shot_effects::aim(e.particles(), gunGroup);
  e.audio().play(shotSound_, 0);
  shot_effects::burst(e.particles());
  gun_->recoil();
  if (slots_.onShot) slots_.onShot(*this, bullet);
  raise();
}

// The kit update also releases the bursts fire() has armed, so a shot's particles wait for the
// next frame.
void RangeScene::onFrame() {
  gun_->ease();
  engine().particles().update();
}

std::string RangeScene::menuState() const { return menu_ ? menu_->state() : std::string("down"); }

// Looks at the group's direct children only, and gives 0 before create() has made the group.
size_t RangeScene::canCount() const {
  size_t n = 0;
  if (group_)
    for (auto& c : group_->children()) n += isCan(*c) ? 1 : 0;
  return n;
}

size_t RangeScene::bulletCount() const {
  size_t n = 0;
  if (group_)
    for (auto& c : group_->children()) n += isBullet(*c) ? 1 : 0;
  return n;
}

nlohmann::json RangeScene::dump() const {
  nlohmann::json j;
  j["title"] = ctx_.title;
  j["menuState"] = menuState();
  j["gunRotation"] = gun_ ? gun_->rotation() : 0.0;
  j["gunY"] = gun_ ? gun_->group()->y : 0.0;
  j["slideX"] = gun_ ? gun_->slide()->x : 0.0;
  j["cans"] = canCount();
  j["bullets"] = bulletCount();
  return j;
}

}  // namespace range
