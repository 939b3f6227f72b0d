// Prints the name of every scene the game registers, one a line, for the tools
// that visit them all (tools/scene-dumps).
#include <iostream>

#include "app/scene_registry.h"

int main() {
  for (const auto& entry : app::sceneTable()) std::cout << entry.name << "\n";
  return 0;
}
