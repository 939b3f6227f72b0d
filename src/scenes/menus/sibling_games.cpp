// The sibling-game table and the banner grid.
#include "scenes/menus/sibling_games.h"

#include <cctype>

namespace menus {

// Builds the sibling-game table once, on the first call, and works out where the banner of a row
// numbered from 1 stands.
const std::vector<SiblingGame>& siblingGames() {
  static const std::vector<SiblingGame> table = [] {
    const char* names[] = {"Bouncewick", "Fizzlepop", "Tumbletop", "Zoomaroo",  "Pebbledash",
                           "Wobblejar",  "Puddlehop", "Rocketroo", "Snugglebug"};
    std::vector<SiblingGame> t;
    int n = 0;
    for (const char* name : names) {
      ++n;
      std::string lower = name;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The counter runs from 1 to 9, so 10 + n keeps two digits and the ids their fixed lengths.
      t.push_back({std::string("banner-") + name + "-600x85.png", "29400000000" + std::to_string(10 + n),
                   "9000000" + std::to_string(10 + n), "com.fennowick." + lower});
    }
    return t;
  }();
  return table;
}

BannerPlace bannerPlace(int row) {
  bool left = row <= 5;
  int place = left ? row : row - 5;
  double x = left ? 0 : 512;
  // Row 5 lands at x 256, y 434; row 6 starts the right column at x 512, y 50.
  if (row == 5) x += 256;
  return {x, 50.0 + 96.0 * (place - 1)};
}

}  // namespace menus
