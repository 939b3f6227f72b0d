// The strict number parses that outside input goes through.
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ParseWhole, AcceptsOnlyAnOptionalMinusAndDigitsInRange) {
  struct Case {
    const char* text;
    // Both limits are inclusive: with 64 to 16384, 64 passes while 63 and 16385 are refused.
    long long lo, hi;
    // Empty means the text must be refused, which keeps a failure distinct from a parsed 0.
    std::optional<long long> value;
  };
  // Values one past the limits of int and long long must be refused, not wrapped or clamped.
  // Spaces, a trailing newline and a plus sign are refused as well, while leading zeros are
  // allowed, so "007" gives 7.
  const Case cases[] = {
      {"1", INT_MIN, INT_MAX, 1},
      {"-1", INT_MIN, INT_MAX, -1},
      {"-0", INT_MIN, INT_MAX, 0},
      {"007", INT_MIN, INT_MAX, 7},
      {"2147483647", INT_MIN, INT_MAX, 2147483647},
      {"-2147483648", INT_MIN, INT_MAX, -2147483648LL},
      {"2147483648", INT_MIN, INT_MAX, {}},
      {"-2147483649", INT_MIN, INT_MAX, {}},
      {"9223372036854775807", LLONG_MIN, LLONG_MAX, LLONG_MAX},
      {"9223372036854775808", LLONG_MIN, LLONG_MAX, {}},
      {"99999999999999999999", LLONG_MIN, LLONG_MAX, {}},
      {"64", 64, 16384, 64},
      {"63", 64, 16384, {}},
      {"16385", 64, 16384, {}},
      {"", LLONG_MIN, LLONG_MAX, {}},
      {"-", LLONG_MIN, LLONG_MAX, {}},
      {"+1", LLONG_MIN, LLONG_MAX, {}},
      {" 1", LLONG_MIN, LLONG_MAX, {}},
      {"1\n", LLONG_MIN, LLONG_MAX, {}},
      {"1.5", LLONG_MIN, LLONG_MAX, {}},
      {"1e3", LLONG_MIN, LLONG_MAX, {}},
      {"0x10", LLONG_MIN, LLONG_MAX, {}},
      {"abc", LLONG_MIN, LLONG_MAX, {}},
      {"--1", LLONG_MIN, LLONG_MAX, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::parseWhole(c.text, c.lo, c.hi), c.value);
  }
}

TEST(ParseFinite, TakesAWholeFiniteNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Looser than parseWhole in form: a plus sign, a bare fraction, an exponent and hexadecimal all
  // pass. The whole text must still be used up, so "12ms" fails, and "1e-400" is refused instead
  // of becoming 0.
  const Case cases[] = {
      {"100", 100},   {"-2.5", -2.5},    {"+3", 3},     {".5", 0.5},   {"1e3", 1000},
      {"0x10", 16},   {"1e308", 1e308},  {"1e309", {}},  // overflows
      {"1e-400", {}},                                    // underflows
      {"inf", {}},    {"-infinity", {}}, {"nan", {}},   {"", {}},      {" 1", {}},
      {"1 ", {}},     {"12ms", {}},      {"-", {}},     {"1.2.3", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact comparison works because the parsed text and the literal in the table round to the
    // same double.
    EXPECT_EQ(eng::parseFinite(c.text), c.value);
  }
}

}  // namespace
