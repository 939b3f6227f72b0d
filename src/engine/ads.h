// Two interstitial ad networks behind one interface, and the simulated pair that the
// desktop build ships.
//
// Simulated behaviour by mode (a setting, or --ads MODE):
//   fill          primary: "init" at start, "loaded" after a load, "displayed" on
//                 show, "hidden" when the placeholder closes
//   fail-primary  primary reports "failed" for each load; the fall-back shows its
//                 placeholder with "adStart", then "adEnd" when it closes
//   fail-both     as fail-primary, but the fall-back reports "adStart" with isError
//   none          no event ever
// A placeholder is a full-window interstitial in the engine's overlay with a Close
// button. Headless, it closes itself after kHeadlessCloseMs, or on the script
// command `ad close`. Every event reaches its handler on the event loop (a timer),
// never inside the call that caused it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "display.h"
#include "listeners.h"
#include "timers.h"

namespace eng {

class Engine;

enum class AdMode { Fill, FailPrimary, FailBoth, None };
bool parseAdMode(const std::string& text, AdMode& out);
const char* adModeName(AdMode m);

// A network's key as it may be shown: all but its last four characters as '*'
// (all of it when it is short).
std::string maskKey(const std::string& key);

// Primary events: {name, provider, type, phase, isError[, response]}.
// Fall-back events: {name, provider, type ("adStart"/"adEnd"), isError}.
using AdEvent = nlohmann::json;
using AdHandler = std::function<void(const AdEvent&)>;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual const std::string& name() const = 0;
  // key: the fall-back's application id or the primary's SDK key.
  virtual void init(const std::string& key, const nlohmann::json& options, AdHandler handler) = 0;
  // Primary: load an interstitial and report "loaded" or "failed". Fall-back: nothing.
  virtual void load() = 0;
  // Primary: show the ad it loaded. Fall-back: show an interstitial now.
  virtual void show(const nlohmann::json& options) = 0;
};

class SimulatedNetwork;

// The two networks' names, as their events and the dump give them.
struct AdProviders {
  std::string primary, fallback;
};

class Ads {
 public:
  static constexpr double kEventDelayMs = 100;  // a network's answer to a load
  static constexpr double kHeadlessCloseMs = 2000;

  Ads(Engine& engine, AdMode mode, const AdProviders& providers);
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  AdNetwork& primary();
  AdNetwork& fallback();
  AdMode mode() const { return mode_; }

  // Closes the topmost placeholder (its Close button, `ad close`); false if none.
  bool closeTop();
  size_t showing() const { return open_.size(); }
  // {mode, initOrder, keys {network: masked key}, requests {primary, fallback},
  // showOptions {network: options of its last show call, or null}, shown,
  // showing, lastEvents}
  nlohmann::json dump() const;

 private:
  friend class SimulatedNetwork;
  struct Placeholder {
    GroupPtr group;
    SimulatedNetwork* network;
    TimerHandle autoClose;
  };
  void emit(SimulatedNetwork& net, AdEvent ev, double delayMs);
  void showPlaceholder(SimulatedNetwork& net);
  void close(size_t index);
  void closeGroup(const Group* g);

  Engine& engine_;
  AdMode mode_;
  std::unique_ptr<SimulatedNetwork> primary_, fallback_;
  std::vector<std::string> initOrder_;
  std::vector<Placeholder> open_;
  std::vector<TimerHandle> pendingEvents_;
  std::deque<nlohmann::json> lastEvents_;
  int shown_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  ListenerHandle adCommand_;  // `ad close`
};

}  // namespace eng
