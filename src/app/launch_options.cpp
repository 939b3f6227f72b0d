// Command-line options of the game.
#include "app/launch_options.h"

#include "engine/ads.h"
#include "engine/net_probe.h"

namespace app {

std::set<std::string> launchOptionNames() { return {"ads", "probe", "docs"}; }

std::string parseLaunchOptions(const std::map<std::string, std::string>& given, LaunchOptions& out) {
  // The map runs in name order and the first bad value ends the loop, so a bad "docs" still leaves
  // "ads" stored in out.
  for (auto& [name, value] : given) {
    if (name == "ads") {
      eng::AdMode m;
      if (!eng::parseAdMode(value, m)) return "--ads must be fill, fail-primary, fail-both or none";
      // The text is stored, not m: the parse here only checks it, and App::run turns it into a
      // mode later.
      out.adsMode = value;
    } else if (name == "probe") {
      if (!eng::parseHostPort(value, out.probeHost, out.probePort)) return "--probe needs HOST:PORT";
    } else if (name == "docs") {
      if (value.empty()) return "--docs needs a folder";
      out.docsDir = value;
    } else {
      return "unknown option --" + name;
    }
  }
  return "";
}

}  // namespace app
