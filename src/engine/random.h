// A random generator; each engine owns one. The game never seeds it; --seed may,
// so a debugging run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  Random();
  explicit Random(uint64_t s) : gen_(s) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // A real in [0, 1).
  double real();
  // A whole number from lo to hi inclusive; bounds that are not whole are cut
  // towards zero first (whole(-1.5, 2.9) draws from -1 to 2), so a scene may pass
  // its computed bounds as they are.
  long whole(double lo, double hi);
  // low + |(high - low) * r| with r in [0, 1).
  double inRange(double low, double high);

 private:
  std::mt19937_64 gen_;
};

// The nearest whole number (halves round up).
long nearestWhole(double v);

}  // namespace eng
