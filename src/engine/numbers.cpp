// Strict number parses for outside input.
#include "numbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

std::optional<long long> parseWhole(std::string_view text, long long lo, long long hi) {
  size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
  if (digitsFrom == text.size()) return std::nullopt;
  for (size_t i = digitsFrom; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

std::optional<double> parseFinite(std::string_view text) {
  // strtod would skip leading blanks; a number here starts at once.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  const std::string s(text);  // strtod reads up to a terminating zero
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(s.c_str(), &end);
  if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace eng
