// The tab menu: the slide-up navigation panel that the main screen and every play
// scene build into their own scene group.
//
// How a host uses it, in its own build order:
//   TabMenu menu(engine);          // right after the scene group: the menu group at
//                                  // the closed height, state "down", not yet shown
//   ... host content ...
//   menu.build(host);              // children 1-31: the panel image goes into the
//                                  // menu group, the menu group into the scene group,
//                                  // then dividers, MENU tab and every button
//   ... more host content ...
//   menu.raise();                  // menu group, left bar, right bar to the top
//   menu.addMoreGames();           // the More Games button, topmost in the menu group
//   ...
//   menu.tearDown();               // in clean(): stops a slide, empties the group
//                                  // from its topmost child down, removes it
// A range scene fires only while isDown(); it calls raise() after every shot (a toss
// mode after every toss). The menu plays the host's click sound, changes scenes with
// a crossfade and shows the Help alert; it needs nothing from the app shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace menus {

class TabMenu {
 public:
  static constexpr double kStripHeight = 65;  // what shows of the closed panel
  static constexpr double kOpenTop = 120;
  static constexpr double kOpenMs = 200;
  static constexpr double kCloseMs = 100;
  static constexpr const char* kHelpTitle = "HELP";

  struct Host {
    eng::Group* sceneGroup = nullptr;   // the menu group goes in here
    eng::DisplayPtr leftBar, rightBar;  // margin bars, raised after the menu
    eng::SoundPtr clickSound;           // "buttonpress.wav", loaded by the host
    std::string font;                   // "DroidSans-Bold" on Android, else "Helvetica-Bold"
    bool tossMode = false;              // a toss mode's copy (its Help text differs)
    // Runs right after the vertical divider, so what it adds lies below the MENU
    // tab and every button (Setup 10's extra divider).
    std::function<void(eng::Group& menuGroup)> afterVerticalDivider;
  };

  static std::string helpMessage(bool tossMode);

  // Create: the menu group at x 0 and the closed height, state "down".
  explicit TabMenu(eng::Engine& engine);
  ~TabMenu();
  TabMenu(const TabMenu&) = delete;
  TabMenu& operator=(const TabMenu&) = delete;

  void build(Host host);
  void addMoreGames();
  void raise();
  // Set the state at once and slide (200 ms up, 100 ms down); a running slide gives
  // way to the new one.
  void open();
  void close();
  const std::string& state() const { return state_; }  // "down" or "up"
  bool isDown() const { return state_ == "down"; }
  void tearDown();
  bool tornDown() const { return tornDown_; }

  const eng::GroupPtr& group() const { return group_; }
  double closedY() const;
  double openY() const;
  // The button with this id, or null.
  std::shared_ptr<eng::ImageButton> button(const std::string& id) const;

 private:
  std::shared_ptr<eng::ImageButton> addTextButton(const std::string& id, const std::string& label, double x,
                                                  double y, std::function<void()> action);
  void slide(double y, double ms);
  void playClick();
  void onMenuTab();
  void onSceneButton(const std::string& target);
  void onSoundOn();
  void onSoundOff();
  void onHelp();
  void onMoreGames();

  eng::Engine& engine_;
  eng::GroupPtr group_;
  Host host_;
  std::string state_ = "down";
  eng::TweenHandle slide_;
  bool tornDown_ = false;
  std::vector<std::shared_ptr<eng::ImageButton>> buttons_;
};

// The black bars over what a wide screen shows beyond the content's left and right
// edges: 100 wide, twice the content height, the right one made first. A host
// hands them to its menu, which keeps them above itself.
struct MarginBars {
  std::shared_ptr<eng::RectShape> left, right;
};
MarginBars addMarginBars(eng::Group& sceneGroup);

// A scene that carries a tab menu, so the state dump can report its menuState.
class TabMenuHost {
 public:
  virtual ~TabMenuHost() = default;
  // Null once the menu is torn down.
  virtual const TabMenu* tabMenu() const = 0;
};

}  // namespace menus
