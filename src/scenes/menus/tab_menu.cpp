// The tab menu's children, slides and button actions.
#include "scenes/menus/tab_menu.h"

namespace menus {

namespace {

constexpr eng::Color kDividerColor{0, 0, 0, 55};
constexpr eng::Color kLabelColor{255, 255, 255, 255};
constexpr double kLabelSize = 24;
constexpr double kButtonW = 164, kButtonH = 44;

}  // namespace

const std::vector<TabMenu::SceneButton>& TabMenu::sceneButtons() {
  static const std::vector<SceneButton> table = {
      {"setup1ButtonID", "Setup 1", 260, 80, "loadlevel1"},
      {"setup2ButtonID", "Setup 2", 450, 80, "loadlevel2"},
      {"setup3ButtonID", "Setup 3", 640, 80, "loadlevel3"},
      {"setup4ButtonID", "Setup 4", 830, 80, "loadlevel4"},
      {"setup5ButtonID", "Setup 5", 260, 140, "loadlevel5"},
      {"setup6ButtonID", "Setup 6", 450, 140, "loadlevel6"},
      {"setup7ButtonID", "Setup 7", 640, 140, "loadlevel7"},
      {"setup8ButtonID", "Setup 8", 830, 140, "loadlevel8"},
      {"setup9ButtonID", "Setup 9", 260, 200, "loadlevel9"},
      {"setup10ButtonID", "Setup 10", 450, 200, "loadlevel10"},
      {"setup11ButtonID", "Setup 11", 640, 200, "loadlevel11"},
      {"setup12ButtonID", "Setup 12", 830, 200, "loadlevel12"},
      {"setup13ButtonID", "Setup 13", 260, 260, "loadlevel13"},
      {"setup14ButtonID", "Setup 14", 450, 260, "loadlevel14"},
      {"setup15ButtonID", "Setup 15", 640, 260, "loadlevel15"},
      {"setup16ButtonID", "Setup 16", 830, 260, "loadlevel16"},
      {"setup1bButtonID", "Can Toss", 260, 360, "loadlevel1-can-toss"},
      {"setup1cButtonID", "Bomb Toss", 450, 360, "loadlevel1-bomb-toss"},
      {"setup1dButtonID", "Balloon Toss", 640, 360, "loadlevel1-balloon-toss"},
      {"setup1eeButtonID", "Barrel Shot", 830, 360, "loadlevel1-barrel"},
      {"setup1eButtonID", "Toss 25", 260, 420, "loadlevel1-toss25"},
      {"setup1fButtonID", "Toss 50", 450, 420, "loadlevel1-toss50"},
      {"setup1gButtonID", "Toss 75", 640, 420, "loadlevel1-toss75"},
      {"setup1hButtonID", "Toss 100", 830, 420, "loadlevel1-toss100"},
  };
  return table;
}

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
  auto b = eng::newButton(group_.get(), engine_.touches(), spec);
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
  auto menuTab = eng::newButton(group_.get(), engine_.touches(), tab);
  menuTab->setReferencePoint(eng::RefPoint::TopLeft);
  menuTab->x = 192;
  menuTab->y = 7;
  buttons_.push_back(menuTab);

  auto& scenes = sceneButtons();
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (i == 16) eng::newRect(group_.get(), 265, 332, 725, 2)->fill = kDividerColor;
    std::string target = scenes[i].target;
    addTextButton(scenes[i].id, scenes[i].label, scenes[i].x, scenes[i].y,
                  [this, target] { onSceneButton(target); });
  }
  addTextButton("soundOnButtonID", "Sound On", 40, 80, [this] { onSoundOn(); });
  addTextButton("soundOffButtonID", "Sound Off", 40, 140, [this] { onSoundOff(); });
  addTextButton("helpButtonID", "Help", 40, 200, [this] { onHelp(); });
}

void TabMenu::addMoreGames() {
  eng::ButtonSpec spec;
  spec.id = "moreGames";
  spec.defaultFile = "more-game-button-up.png";
  spec.overFile = "more-game-button-press.png";
  spec.width = 180;
  spec.height = 180;
  spec.onRelease = [this](const eng::ButtonEvent&) { onMoreGames(); };
  auto b = eng::newButton(group_.get(), engine_.touches(), spec);
  b->x = 120;
  b->y = 350;
  b->rotation = 10;
  // Not offered on Android; a hidden button takes no touches.
  b->visible = !engine_.device().isAndroid();
  buttons_.push_back(b);
}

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
  spec.x = 0.0;
  spec.y = y;
  spec.alpha = 1.0;
  slide_ = engine_.tweens().to(group_, spec);  // replacing the handle stops a running slide
}

void TabMenu::open() {
  state_ = "up";
  group_->visible = true;
  slide(openY(), kOpenMs);
}

void TabMenu::close() {
  state_ = "down";
  slide(closedY(), kCloseMs);
}

void TabMenu::tearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  slide_.cancel();
  while (group_->numChildren() > 0) group_->child(group_->numChildren() - 1)->removeSelf();
  group_->removeSelf();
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
  eng::Alerts& alerts = engine_.alerts();
  *id = alerts.show(kHelpTitle, helpMessage(host_.tossMode), {"Close"},
                    [&alerts, id](const eng::AlertEvent& ev) {
                      if (ev.action == "clicked" && ev.index == 1) alerts.cancel(*id);
                    });
  helpAlert_ = *id;
}

void TabMenu::onMoreGames() {
  playClick();
  engine_.scenes().go("apps-screen", eng::Transition::Crossfade);
}

}  // namespace menus
