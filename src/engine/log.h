// The console: every line is printed at once and kept for the state dump.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Log {
 public:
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
