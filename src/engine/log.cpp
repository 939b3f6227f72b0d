// Console lines, unbuffered.
#include "log.h"

#include <cstdio>

namespace eng {

void Log::line(const std::string& s) {
  lines_.push_back(s);
  if (lines_.size() > 5000) lines_.erase(lines_.begin(), lines_.begin() + 1000);
  if (echo_) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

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
