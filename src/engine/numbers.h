// Numbers read from text that comes from outside (command line, script lines,
// files): the whole text is the number, or it is refused.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace eng {

// An optional minus sign and decimal digits, nothing else (no blanks, no plus sign,
// no fraction), with a value from lo to hi; nullopt otherwise.
std::optional<long long> parseWhole(std::string_view text,
                                    long long lo = std::numeric_limits<long long>::min(),
                                    long long hi = std::numeric_limits<long long>::max());

// A finite number as C reads one (sign, fraction, exponent, hexadecimal), from the
// first character to the last; "inf", "nan" and values beyond a double's range,
// too large or too small, are nullopt.
std::optional<double> parseFinite(std::string_view text);

}  // namespace eng
