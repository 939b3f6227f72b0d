// A structured, human-readable dump of a value for console lines (ad events).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Objects and arrays print one entry a line, indented by depth:
//   {
//     [isError] => false
//     [phase] => "loaded"
//   }
// Plain values print as themselves (texts quoted).
std::string printTable(const nlohmann::json& value);

}  // namespace eng
