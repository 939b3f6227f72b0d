// The maker's other games, shown as banners on the more-games screens.
#pragma once

#include <string>
#include <vector>

namespace menus {

struct SiblingGame {
  std::string banner;      // "banner-<Game>-600x85.png"
  std::string nookEAN;     // 13 digits
  std::string appStoreId;  // 9 digits
  std::string package;     // "com.fennowick.<game>"
};

const std::vector<SiblingGame>& siblingGames();

struct BannerPlace {
  double x, y;  // top-left corner
};
// Rows 1-5 down the left column, 6-9 down the right, 96 apart from y 50; row 5
// moves 256 right so that it stands centred below both columns.
BannerPlace bannerPlace(int row);

}  // namespace menus
