// Console lines, unbuffered.
#include "log.h"

#include <cstdio>

namespace eng {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when there is none.
size_t sequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this check also keeps the reads below
  // inside s.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string validUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (size_t n = sequenceLength(s, i)) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so the next one gets its own try: E2 82 41 becomes two
      // replacement characters and then "A".
      ++i;
    }
  }
  return out;
}

void Log::line(const std::string& text) {
  std::string s = validUtf8(text);
  if (echo_) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  lines_.push_back(std::move(s));
  if (lines_.size() > 5000) lines_.erase(lines_.begin(), lines_.begin() + 1000);
}

// Searches only the lines still kept, with case mattering.
bool Log::contains(const std::string& part) const {
  for (auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

Log& console() {
  static Log l;
  return l;
}

}  // namespace eng
