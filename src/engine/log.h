// The console: every line is printed at once and kept for the state dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The text with every byte that is not part of a valid UTF-8 sequence replaced by
// U+FFFD, so paths and names from outside can go into the log and the JSON dump.
std::string validUtf8(std::string_view s);

class Log {
 public:
  // Invalid UTF-8 in s is kept as U+FFFD.
  void line(const std::string& s);
  const std::vector<std::string>& lines() const { return lines_; }
  void setEcho(bool e) { echo_ = e; }
  bool contains(const std::string& part) const;

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
};

Log& console();

}  // namespace eng
