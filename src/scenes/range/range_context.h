// What every range scene is handed by whoever registers it: the app's services and
// what the scene's row of the play table says about it.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace range {

struct RangeContext {
  eng::Engine* engine = nullptr;
  // The rate prompt's offer (Setup 2 makes one 1000 ms after entry).
  std::function<void()> offerRating;
  std::string title;      // the title label's text: "SETUP 1", "CAN TOSS" ...
  bool tossMode = false;  // the toss modes' copy of the tab menu (its Help text)
};

}  // namespace range
