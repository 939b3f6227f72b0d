// A colour as four plain numbers, so a test compares and prints it whole.
#pragma once

#include <array>

#include "engine/geometry.h"

namespace test_support {

inline std::array<int, 4> rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

using Rgba = std::array<int, 4>;

}  // namespace test_support
