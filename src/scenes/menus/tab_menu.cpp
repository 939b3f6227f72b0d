// The tab menu's children, slides and button actions.
#include "scenes/menus/tab_menu.h"

#include "scenes/play_scenes.h"

namespace menus {

namespace {

// Builds a sliding navigation panel and carries out its button presses. build() stores the host's
// settings, fills the menu group and wires callbacks that hold a bare pointer to the menu, so the
// menu must stay alive while its buttons can take touches. The actions read the stored host for
// the click sound and the Help text, and open() and close() share one state string and one slide
// handle. tearDown() stops the slide, empties the group and lets go of the buttons.
constexpr eng::Color kDividerColor{0, 0, 0, 55};
constexpr eng::Color kLabelColor{255, 255, 255, 255};
constexpr double kLabelSize = 24;
constexpr double kButtonW = 164, kButtonH = 44;

// The buttons that lead to no play scene, below the scene buttons.
struct OwnButton {
  const char* id;
  const char* label;
  double x, y;
  void (TabMenu::*action)();
};

}  // namespace

std::string TabMenu::helpMessage(bool tossMode) {
  // The toss modes have always shipped with this spelling; keep it.
  std::string word = tossMode ? "configuartions" : "configurations";
  return "Click the menu button at the bottom of the screen and then click on one of the can setup " + word +
         ". There is also the Can Toss mode which is fun and challenging. Have fun shooting and watching "
         "the cans flying around on the screen!";
}

TabMenu::TabMenu(eng::Engine& engine) : engine_(engine), group_(eng::newGroup(nullptr)) {
  group_->name = "tab menu";
  group_->x = 0;
  group_->y = closedY();
}

TabMenu::~TabMenu() = default;

// Subtracting the screen origin ties the panel to the physical screen: with screenOriginY at -30
// both this height and openY() come out 30 larger, so the open panel stands at 150 instead of 120.
double TabMenu::closedY() const {
  return eng::ContentArea::kHeight - kStripHeight - engine_.content().screenOriginY;
}

double TabMenu::openY() const { return kOpenTop - engine_.content().screenOriginY; }

std::shared_ptr<eng::ImageButton> TabMenu::addTextButton(const std::string& id, const std::string& label,
                                                         double x, double y, std::function<void()> action) {
  eng::ButtonSpec spec;
  spec.id = id;
  spec.defaultFile = "button1-up.png";
  spec.overFile = "button1-press.png";
  spec.width = kButtonW;
  spec.height = kButtonH;
  spec.label = label;
  spec.font = host_.font;
  spec.fontSize = kLabelSize;
  spec.labelColor = kLabelColor;
  spec.onRelease = [action = std::move(action)](const eng::ButtonEvent&) { action(); };
  auto b = eng::newButton(engine_, group_.get(), spec);
  b->setReferencePoint(eng::RefPoint::TopLeft);
  b->x = x;
  b->y = y;
  buttons_.push_back(b);
  return b;
}

void TabMenu::build(Host host) {
  host_ = std::move(host);
  eng::newImageRect(group_.get(), "tab1.png", 1024, 480, 0, 0);
  if (host_.sceneGroup) host_.sceneGroup->insert(group_);
  eng::newRect(group_.get(), 228, 80, 3, 430)->fill = kDividerColor;
  if (host_.afterVerticalDivider) host_.afterVerticalDivider(*group_);

  eng::ButtonSpec tab;
  tab.id = "menuButtonID";
  tab.defaultFile = tab.overFile = "tab-menu.png";
  tab.width = 104;
  tab.height = 42;
  tab.label = "MENU";
  tab.font = host_.font;
  tab.fontSize = kLabelSize;
  tab.labelColor = kLabelColor;
  tab.onRelease = [this](const eng::ButtonEvent&) { onMenuTab(); };
  auto menuTab = eng::newButton(engine_, group_.get(), tab);
  menuTab->setReferencePoint(eng::RefPoint::TopLeft);
  menuTab->x = 192;
  menuTab->y = 7;
  buttons_.push_back(menuTab);

  bool tossModesBegun = false;
  for (const auto& row : play::playScenes()) {
    // Between the setups and the toss modes.
    if (row.tossMode && !tossModesBegun) eng::newRect(group_.get(), 265, 332, 725, 2)->fill = kDividerColor;
    tossModesBegun = tossModesBegun || row.tossMode;
    const play::MenuButton& b = row.button;
    std::string target = row.loadingScene;
    addTextButton(b.id, b.label, b.x, b.y, [this, target] { onSceneButton(target); });
  }
  static const OwnButton own[] = {
      {"soundOnButtonID", "Sound On", 40, 80, &TabMenu::onSoundOn},
      {"soundOffButtonID", "Sound Off", 40, 140, &TabMenu::onSoundOff},
      {"helpButtonID", "Help", 40, 200, &TabMenu::onHelp},
  };
  for (const auto& b : own)
    addTextButton(b.id, b.label, b.x, b.y, [this, action = b.action] { (this->*action)(); });
}

void TabMenu::addMoreGames() {
  eng::ButtonSpec spec;
  spec.id = "moreGames";
  spec.defaultFile = "more-game-button-up.png";
  spec.overFile = "more-game-button-press.png";
  spec.width = 180;
  spec.height = 180;
  spec.onRelease = [this](const eng::ButtonEvent&) { onMoreGames(); };
  auto b = eng::newButton(engine_, group_.get(), spec);
  b->x = 120;
  b->y = 350;
  b->rotation = 10;
  // Not offered on Android; a hidden button takes no touches.
  b->visible = !engine_.device().isAndroid();
  buttons_.push_back(b);
}

MarginBars addMarginBars(eng::Group& sceneGroup) {
  constexpr double kW = eng::ContentArea::kWidth, kH = eng::ContentArea::kHeight;
  auto bar = [&sceneGroup](double cx) {
    auto b = eng::newRect(&sceneGroup, 0, 0, 100, 2 * kH);
    b->x = cx;
    b->y = kH / 2;
    b->fill = eng::Color{0, 0, 0, 255};
    return b;
  };
  // Made in its own statement because a braced list is evaluated left to right, which would
  // otherwise create the left bar first.
  auto right = bar(kW + 50);
  return {bar(-50), right};
}

// Each call puts its object on top of the ones before, so the order here leaves the bars above the
// menu. It does nothing before build() has set the scene group or after tearDown().
void TabMenu::raise() {
  eng::Group* scene = host_.sceneGroup;
  if (!scene || tornDown_) return;
  scene->toFront(group_.get());
  if (host_.leftBar) scene->toFront(host_.leftBar.get());
  if (host_.rightBar) scene->toFront(host_.rightBar.get());
}

void TabMenu::slide(double y, double ms) {
  eng::TweenSpec spec;
  spec.timeMs = ms;
  // The x and alpha targets bring the group back to the left edge and full opacity, whatever
  // changed them before.
  spec.x = 0.0;
  spec.y = y;
  spec.alpha = 1.0;
  slide_ = engine_.tweens().to(group_, spec);  // replacing the handle stops a running slide
}

void TabMenu::open() {
  // The state changes before the slide starts, so isDown() is false from the first moment of
  // opening and not just once the panel has arrived.
  state_ = "up";
  group_->visible = true;
  slide(openY(), kOpenMs);
}

void TabMenu::close() {
  // isDown() turns true here, while the panel still has its 100 ms slide ahead of it.
  state_ = "down";
  slide(closedY(), kCloseMs);
}

// A second call returns at once. The slide is cancelled first so that it does not go on moving a
// group that is being taken apart.
void TabMenu::tearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  slide_.cancel();
  while (group_->numChildren() > 0) group_->child(group_->numChildren() - 1)->removeSelf();
  group_->removeSelf();
  // Drops the menu's own hold on the buttons; from here on button() returns null for every id.
  buttons_.clear();
}

std::shared_ptr<eng::ImageButton> TabMenu::button(const std::string& id) const {
  for (auto& b : buttons_)
    if (b->buttonId() == id) return b;
  return nullptr;
}

void TabMenu::playClick() { engine_.audio().play(host_.clickSound); }

void TabMenu::onMenuTab() {
  playClick();
  // The choice follows the state and not the panel's position, so a press in the middle of a slide
  // turns it round.
  if (isDown())
    open();
  else
    close();
  raise();
}

void TabMenu::onSceneButton(const std::string& target) {
  playClick();
  close();
  engine_.scenes().go(target, eng::Transition::Crossfade);
}

void TabMenu::onSoundOn() {
  playClick();
  engine_.audio().setMasterVolume(1);
  engine_.audio().setVolume(1);
}

void TabMenu::onSoundOff() {
  engine_.audio().setMasterVolume(0);
  engine_.audio().setVolume(0);
  playClick();  // silent now
}

void TabMenu::onHelp() {
  playClick();
  // The alert may outlive the menu, so its callback holds nothing of the menu.
  auto id = std::make_shared<uint64_t>(0);
  // The alert's id is known only after show() returns, yet the callback is made before that. Both
  // therefore share one heap cell, which starts at 0 and is filled by the assignment.
  eng::Alerts& alerts = engine_.alerts();
  *id = alerts.show(kHelpTitle, helpMessage(host_.tossMode), {"Close"},
                    [&alerts, id](const eng::AlertEvent& ev) {
                      // Button indexes count from 1 here, so 1 is "Close", the one label passed
                      // in.
                      if (ev.action == "clicked" && ev.index == 1) alerts.cancel(*id);
                    });
}

void TabMenu::onMoreGames() {
  playClick();
  engine_.scenes().go("apps-screen", eng::Transition::Crossfade);
}

}  // namespace menus
