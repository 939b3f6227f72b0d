/*
 * Fires one shot in level1 and prints how its particles move over 120 frames, with a full listing
 * every tenth frame. It asserts nothing, so its findings have to be read from the output.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "range_fixture.h"
TEST(Probe, Shot) {
  range_test::RangeWorld w;
  auto& s = w.enter("level1");
  auto& kit = w.engine.particles();
  auto gg = s.gun().group();
  printf("gun origin %f %f slide x %f\n", gg->x, gg->y, s.gun().slide()->x);
  s.fire(300);
  w.engine.runFrame();
  // Since y grows downwards, the smallest y is the casing's highest point, and it is sampled on
  // every frame.
  double minShellY = 1e9; double t = 0;
  for (int f = 0; f < 120; ++f) {
    for (auto& p : kit.live()) {
      if (p.type->name == "Shells" && p.y < minShellY) { minShellY = p.y; t = p.age; }
    }
    if (f % 10 == 0) {
      printf("f%d:", f);
      for (auto& p : kit.live()) printf(" %s(%.0f,%.0f v%.0f,%.0f a%.2f s%.2f r%.0f)", p.type->name.c_str(), p.x, p.y, p.vx, p.vy, p.alpha, p.scale, p.rotation);
      printf("\n");
    }
    w.engine.runFrame();
  }
  printf("shell min y %f at %f\n", minShellY, t);
  auto* e1 = kit.emitter("E1");
  printf("E1 %f %f\n", e1->x, e1->y);
  for (auto& c : w.engine.stage().children()) printf("stage child %s %s\n", c->kind(), c->name.c_str());
}
