// Random numbers.
#include "random.h"

#include <cmath>

namespace eng {

Random::Random() : gen_(std::random_device{}()) {}

// generate_canonical can round up to exactly 1.0 in some libraries; the factor brings that to the
// largest double below 1.
double Random::real() { return std::generate_canonical<double, 53>(gen_) * (1.0 - 1e-16); }

long Random::whole(double lo, double hi) {
  long l = static_cast<long>(std::trunc(lo));
  long u = static_cast<long>(std::trunc(hi));
  if (u < l) std::swap(l, u);
  // With bounds -1 and 2 there are four values: a draw of 0.99 gives floor(3.96) = 3, then 3 - 1 =
  // 2.
  return static_cast<long>(std::floor(real() * static_cast<double>(u - l + 1))) + l;
}

double Random::inRange(double low, double high) { return low + std::abs((high - low) * real()); }

long nearestWhole(double v) { return static_cast<long>(std::floor(v + 0.5)); }

}  // namespace eng
