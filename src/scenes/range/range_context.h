// What every range scene needs from the app.
#pragma once

#include <functional>

namespace eng {
class Engine;
}

namespace range {

struct RangeContext {
  eng::Engine* engine = nullptr;
  // The rate prompt's offer (Setup 2 makes one 1000 ms after entry).
  std::function<void()> offerRating;
};

}  // namespace range
