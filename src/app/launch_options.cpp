// Command-line options of the game.
#include "app/launch_options.h"

#include "engine/ads.h"
#include "engine/command_line.h"
#include "engine/net_probe.h"

namespace app {

void addLaunchOptions(eng::CommandLine& commandLine, LaunchOptions& out) {
  commandLine.addOption(
      "docs", "DIR", "the documents folder (default: the per-user data folder)",
      [&out](const std::string& v) {
        out.docsDir = v;
        return !v.empty();
      },
      "needs a folder");
  commandLine.addOption(
      "ads", "MODE", "the simulated ad networks: fill, fail-primary, fail-both or none",
      [&out](const std::string& v) {
        eng::AdMode m;
        if (!eng::parseAdMode(v, m)) return false;
        out.adsMode = v;
        return true;
      },
      "must be fill, fail-primary, fail-both or none");
  commandLine.addOption(
      "probe", "HOST:PORT", "where the rate prompt's connectivity check connects",
      [&out](const std::string& v) { return eng::parseHostPort(v, out.probeHost, out.probePort); },
      "needs HOST:PORT");
}

}  // namespace app
