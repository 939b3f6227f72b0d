// The game's one random generator. The game never seeds it; --seed may, so a
// debugging run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  Random();
  void seed(uint64_t s) { gen_.seed(s); }
  // A real in [0, 1).
  double real();
  // A whole number from lo to hi inclusive, each equally likely. Bounds that are
  // not whole are cut towards zero first: whole(0.5, 3.9) draws from 0 to 3.
  long whole(double lo, double hi);
  // low + |(high - low) * r| with r in [0, 1).
  double inRange(double low, double high);

 private:
  std::mt19937_64 gen_;
};

// The nearest whole number (halves round up).
long nearestWhole(double v);

Random& rng();

}  // namespace eng
