// The headless script runner.
#include "script.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine.h"
#include "numbers.h"

namespace eng {

namespace {

// A finite number and nothing else ("inf", "nan" and overflowing text are not).
bool toNumber(const std::string& s, double& out) {
  auto n = parseFinite(s);
  if (n) out = *n;
  return n.has_value();
}

// The range test comes before the cast, since converting a double that an int cannot hold is
// undefined. 2.5 is refused because its floor is 2. On failure out keeps its old value.
bool toWhole(const std::string& s, int lo, int hi, int& out) {
  double d = 0;
  if (!toNumber(s, d) || d != std::floor(d) || d < lo || d > hi) return false;
  out = static_cast<int>(d);
  return true;
}

// An out-of-range number has already been stored in out when this returns false, so callers must
// test the result before using it.
bool toCoordinate(const std::string& s, double& out) {
  return toNumber(s, out) && std::fabs(out) <= kMaxCoordinate;
}

// Repeats kMaxCoordinate as text; change the two together.
const std::string kCoordinateRange = "numbers from -100000 to 100000";

// n counts the command word too, so "tap X Y" needs 3. Surplus words fail just as missing ones do.
std::string need(const std::vector<std::string>& a, size_t n, const char* usage) {
  return a.size() == n ? "" : std::string("usage: ") + usage;
}

// Runs one split line and returns "" or the error text. The list must not be empty, as a[0] is
// read at once.
std::string runLine(Engine& e, const std::vector<std::string>& a, const ScriptHooks& hooks, bool& quit) {
  const std::string& cmd = a[0];
  double n1 = 0, n2 = 0;
  if (cmd == "advance") {
    if (auto err = need(a, 2, "advance MS"); !err.empty()) return err;
    if (!toNumber(a[1], n1) || n1 < 0 || n1 > kMaxAdvanceMs)
      return "advance needs a number of milliseconds from 0 to 3600000";
    e.advance(n1);
  } else if (cmd == "touch") {
    if (auto err = need(a, 5, "touch ID PHASE X Y"); !err.empty()) return err;
    TouchPhase ph;
    int id = 0;
    if (!toWhole(a[1], INT_MIN, INT_MAX, id)) return "touch id must be a whole number that fits an int";
    if (!parsePhase(a[2], ph)) return "touch phase must be began, moved, ended or cancelled";
    if (!toCoordinate(a[3], n1) || !toCoordinate(a[4], n2)) return "touch needs X and Y " + kCoordinateRange;
    e.queueTouch(id, ph, n1, n2);
  } else if (cmd == "tap") {
    if (auto err = need(a, 3, "tap X Y"); !err.empty()) return err;
    if (!toCoordinate(a[1], n1) || !toCoordinate(a[2], n2)) return "tap needs X and Y " + kCoordinateRange;
    // The frame between the two phases keeps press and release in separate frames. The touch ID is
    // 0, the same one a "touch 0" line would use.
    e.queueTouch(0, TouchPhase::Began, n1, n2);
    e.runFrame();
    e.queueTouch(0, TouchPhase::Ended, n1, n2);
    e.runFrame();
  } else if (cmd == "key") {
    if (auto err = need(a, 3, "key NAME PHASE"); !err.empty()) return err;
    if (a[2] != "down" && a[2] != "up") return "key phase must be down or up";
    e.queueKey(a[1], a[2] == "down" ? KeyPhase::Down : KeyPhase::Up);
  } else if (cmd == "alert") {
    if (auto err = need(a, 2, "alert INDEX|cancel"); !err.empty()) return err;
    int index = 0;
    // For cancel the index stays 0. Typed numbers start at 1, so "alert 0" is an error and not
    // another way to cancel.
    if (a[1] != "cancel" && !toWhole(a[1], 1, INT_MAX, index))
      return "alert needs a 1-based button index or cancel";
    if (!e.alerts().answer(index)) return "no alert is open";
  } else if (cmd == "dump") {
    if (auto err = need(a, 2, "dump FILE"); !err.empty()) return err;
    std::ofstream out(a[1]);
    if (!out) return "cannot write " + a[1];
    // Names and paths from outside may hold invalid UTF-8; the dump stays valid JSON.
    out << e.dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else if (cmd == "screenshot") {
    if (auto err = need(a, 2, "screenshot FILE"); !err.empty()) return err;
    if (!hooks.screenshot) return "screenshots are not available";
    return hooks.screenshot(a[1]);
  } else if (cmd == "quit") {
    quit = true;
  } else {
    // Looked up last, so an added command cannot replace a built-in one. It gets the whole list,
    // its own name first, and its returned text is treated like any other error.
    const ScriptCommand* fn = e.scriptCommand(cmd);
    if (!fn) return "unknown command \"" + cmd + "\"";
    return (*fn)(a);
  }
  return "";
}

enum class LineRead { Line, End, TooLong };

// One line without its newline, reading no more than max + 1 bytes of it. A last
// line without a newline still counts; a stream that fails to read ends as at its
// end (the caller sees it in the stream's state).
LineRead readLine(std::istream& in, std::string& line, size_t max) {
  line.clear();
  std::istream::sentry ok(in, true);
  if (!ok) return LineRead::End;
  std::streambuf& buf = *in.rdbuf();
  try {
    for (;;) {
      auto c = buf.sbumpc();
      if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
        in.setstate(std::ios::eofbit);
        return line.empty() ? LineRead::End : LineRead::Line;
      }
      if (c == '\n') return LineRead::Line;
      if (line.size() == max) return LineRead::TooLong;
      line.push_back(std::char_traits<char>::to_char_type(c));
    }
  } catch (...) {
    in.setstate(std::ios::badbit);
    return LineRead::End;
  }
}

}  // namespace

ScriptResult runScript(Engine& engine, std::istream& in, const ScriptHooks& hooks) {
  ScriptResult r;
  std::string line;
  for (LineRead got; (got = readLine(in, line, kMaxLineBytes)) != LineRead::End;) {
    ++r.line;
    if (got == LineRead::TooLong) {
      r.ok = false;
      r.message = "line longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return r;
    }
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> a;
    for (std::string w; words >> w;) a.push_back(w);
    if (a.empty()) continue;
    bool quit = false;
    std::string err = runLine(engine, a, hooks, quit);
    if (!err.empty()) {
      r.ok = false;
      r.message = err;
      return r;
    }
    if (quit || (hooks.quitRequested && hooks.quitRequested())) {
      r.quit = true;
      return r;
    }
  }
  return r;
}

}  // namespace eng
