// A picture as a text file, one thing a line, for the plain start-up program:
//   size W H
//   KIND NAME X Y W H ANGLE MIRRORED R G B A ADDITIVE FONTPIXELS TEXT
// fields separated by tabs, NAME "-" for none, TEXT the rest of the line.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_floor.h"

namespace bench_floor {

struct Picture {
  int width = 0, height = 0;
  std::vector<Item> items;
};

inline bool writePicture(const std::string& path, const Picture& p) {
  std::ofstream out(path);
  out << "size\t" << p.width << '\t' << p.height << '\n';
  for (const Item& it : p.items)
    out << static_cast<int>(it.kind) << '\t' << (it.name.empty() ? "-" : it.name) << '\t' << it.dst.x << '\t'
        << it.dst.y << '\t' << it.dst.w << '\t' << it.dst.h << '\t' << it.angle << '\t' << it.mirrored << '\t'
        << int{it.color.r} << '\t' << int{it.color.g} << '\t' << int{it.color.b} << '\t' << int{it.color.a}
        << '\t' << it.additive << '\t' << it.fontPixels << '\t' << it.text << '\n';
  return static_cast<bool>(out);
}

inline bool readPicture(const std::string& path, Picture& p) {
  std::ifstream in(path);
  std::string line, word;
  if (!std::getline(in, line)) return false;
  std::istringstream head(line);
  if (!(head >> word >> p.width >> p.height) || word != "size") return false;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Item it;
    int kind = 0, r = 0, g = 0, b = 0, a = 0;
    if (!(f >> kind >> it.name >> it.dst.x >> it.dst.y >> it.dst.w >> it.dst.h >> it.angle >> it.mirrored >>
          r >> g >> b >> a >> it.additive >> it.fontPixels) ||
        kind < 0 || kind > static_cast<int>(Item::Kind::Text))
      return false;
    if (it.name == "-") it.name.clear();
    f.get();  // the tab before the text
    std::getline(f, it.text);
    it.kind = static_cast<Item::Kind>(kind);
    it.color = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
    p.items.push_back(std::move(it));
  }
  return true;
}

}  // namespace bench_floor
