// Structured dump of a JSON value.
#include "table_printer.h"

namespace eng {

namespace {

// Writes a JSON value as indented text, recursing into objects and arrays and appending to the one
// string printTable() returns.
void printValue(const nlohmann::json& v, int depth, std::string& out) {
  if (!v.is_structured()) {
    out += v.dump();
    return;
  }
  // Empty arrays and empty objects look the same.
  if (v.empty()) {
    out += "{}";
    return;
  }
  // At depth 1 entries get four spaces and the closing brace two.
  std::string pad(static_cast<size_t>(depth + 1) * 2, ' ');
  out += "{\n";
  if (v.is_object()) {
    for (auto& [key, item] : v.items()) {
      out += pad + "[" + key + "] => ";
      printValue(item, depth + 1, out);
      out += "\n";
    }
  } else {
    for (size_t i = 0; i < v.size(); ++i) {
      // Array positions print from 1.
      out += pad + "[" + std::to_string(i + 1) + "] => ";
      printValue(v[i], depth + 1, out);
      out += "\n";
    }
  }
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + "}";
}

}  // namespace

std::string printTable(const nlohmann::json& value) {
  std::string out;
  printValue(value, 0, out);
  return out;
}

}  // namespace eng
