// Headless scripts: one command a line, `#` starts a comment.
//
//   advance MS            run frames for that much virtual time
//   touch ID PHASE X Y    a touch phase (began, moved, ended, cancelled) in content units
//   tap X Y               a touch that begins, lasts one frame and ends in place
//   key NAME PHASE        a key (down, up); Escape and the back key are "back"
//   alert ANSWER          answer the open alert: a 1-based button index, or cancel
//   dump FILE             write the state dump (dump.h)
//   screenshot FILE       render the current frame to a PNG
//   quit                  stop here
// Services add their own commands to their engine (Engine::addScriptCommand; the ads
// layer adds `ad close`). A bad line stops
// the run with its line number and a message; the runner then exits with code 2.
// Numbers must be finite: X and Y within kMaxCoordinate of the origin, a touch ID a
// whole number that fits an int, MS from 0 to kMaxAdvanceMs. A line holds at most
// kMaxLineBytes bytes besides its newline; reading stops at a longer one.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace eng {

class Engine;

// One hour of game time: more than any run needs, little enough to end.
constexpr double kMaxAdvanceMs = 3'600'000;
// Far beyond any screen, well inside what the physics can take.
constexpr double kMaxCoordinate = 100'000;
// Far longer than any command with its comment; input without newlines (a device,
// a binary file) stops after this much instead of filling the memory.
constexpr size_t kMaxLineBytes = 64 * 1024;

struct ScriptHooks {
  std::function<std::string(const std::string& file)> screenshot;  // error or ""
  std::function<bool()> quitRequested;                             // the game asked to exit
};

struct ScriptResult {
  bool ok = true;
  bool quit = false;
  int line = 0;
  std::string message;
};

ScriptResult runScript(Engine& engine, std::istream& in, const ScriptHooks& hooks);

}  // namespace eng
