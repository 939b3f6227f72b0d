// The simulated ad networks and their placeholder interstitials.
#include "ads.h"

#include "engine.h"
#include "widgets.h"

namespace eng {

namespace {

// Limit of lastEvents_: the eleventh event pushes out the oldest.
constexpr size_t kKeptEvents = 10;

}  // namespace

// Matches the exact text only. On false, out is left as it was, so a caller must not read an
// uninitialised one.
bool parseAdMode(const std::string& text, AdMode& out) {
  if (text == "fill")
    out = AdMode::Fill;
  else if (text == "fail-primary")
    out = AdMode::FailPrimary;
  else if (text == "fail-both")
    out = AdMode::FailBoth;
  else if (text == "none")
    out = AdMode::None;
  else
    return false;
  return true;
}

const char* adModeName(AdMode m) {
  switch (m) {
    case AdMode::Fill:
      return "fill";
    case AdMode::FailPrimary:
      return "fail-primary";
    case AdMode::FailBoth:
      return "fail-both";
    default:
      return "none";
  }
}

// Keeps the key's length and shows its last four characters only from nine characters up: a
// 24-character key gives 20 stars and 4 characters, an 8-character key gives 8 stars.
std::string maskKey(const std::string& key) {
  const size_t shown = key.size() > 8 ? 4 : 0;
  return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}

class SimulatedNetwork : public AdNetwork {
 public:
  SimulatedNetwork(Ads& ads, std::string name, bool primary)
      : ads_(ads), name_(std::move(name)), primary_(primary) {}

  const std::string& name() const override { return name_; }

  void init(const std::string& key, const nlohmann::json& options, AdHandler handler) override {
    key_ = key;
    options_ = options;
    handler_ = std::move(handler);
    ads_.initOrder_.push_back(name_);
    // The fall-back reports no init event, nor does the primary in mode None, so callers must not
    // wait for one there.
    if (primary_ && ads_.mode_ != AdMode::None) ads_.emit(*this, event("init", false), 0);
  }

  void load() override {
    if (!primary_) return;
    ++requests;
    switch (ads_.mode_) {
      case AdMode::Fill:
        // The count rises at once while the "loaded" event comes kEventDelayMs later, so a show()
        // in between already finds the ad. Two loads allow two shows.
        ++loaded_;
        ads_.emit(*this, event("loaded", false), Ads::kEventDelayMs);
        break;
      case AdMode::FailPrimary:
      case AdMode::FailBoth: {
        auto ev = event("failed", true);
        ev["response"] = "no fill";
        ads_.emit(*this, ev, Ads::kEventDelayMs);
        break;
      }
      case AdMode::None:
        break;
    }
  }

  void show(const nlohmann::json& options) override {
    lastShowOptions = options;
    if (primary_) {
      if (ads_.mode_ == AdMode::None) return;
      // The failing modes never raise loaded_, so a primary show() in them ends here with "nothing
      // loaded".
      if (loaded_ == 0) {
        auto ev = event("failed", true);
        ev["response"] = "nothing loaded";
        ads_.emit(*this, ev, 0);
        return;
      }
      --loaded_;
      ads_.showPlaceholder(*this);
      ads_.emit(*this, event("displayed", false), 0);
      return;
    }
    // The fall-back's request is counted at show(), even in mode None, where no event follows.
    ++requests;
    switch (ads_.mode_) {
      case AdMode::Fill:
      case AdMode::FailPrimary:
        ads_.showPlaceholder(*this);
        ads_.emit(*this, fallbackEvent("adStart", false), 0);
        break;
      case AdMode::FailBoth:
        ads_.emit(*this, fallbackEvent("adStart", true), 0);
        break;
      case AdMode::None:
        break;
    }
  }

  // The event that a closed placeholder reports.
  AdEvent endEvent() const { return primary_ ? event("hidden", false) : fallbackEvent("adEnd", false); }
  void deliver(const AdEvent& ev) {
    // Without an init() there is no handler; the event has still been recorded in lastEvents_.
    if (handler_) handler_(ev);
  }

  const std::string& key() const { return key_; }
  int requests = 0;
  nlohmann::json lastShowOptions;

 private:
  AdEvent event(const std::string& phase, bool isError) const {
    return {{"name", "adsRequest"},
            {"provider", name_},
            {"type", "interstitial"},
            {"phase", phase},
            {"isError", isError}};
  }
  // Fall-back events put the stage in "type" and have no "phase", while the primary's "type" stays
  // "interstitial". A handler must tell them apart by "provider" first.
  AdEvent fallbackEvent(const std::string& type, bool isError) const {
    return {{"name", "adsRequest"}, {"provider", name_}, {"type", type}, {"isError", isError}};
  }

  Ads& ads_;
  std::string name_;
  bool primary_;
  std::string key_;
  nlohmann::json options_;
  AdHandler handler_;
  int loaded_ = 0;
};

Ads::Ads(Engine& engine, AdMode mode, const AdProviders& providers) : engine_(engine), mode_(mode) {
  // Both networks and the script command hold a pointer or reference to this object, so it must
  // stay at one address.
  primary_ = std::make_unique<SimulatedNetwork>(*this, providers.primary, true);
  fallback_ = std::make_unique<SimulatedNetwork>(*this, providers.fallback, false);
  adCommand_ = engine_.addScriptCommand("ad", [this](const std::vector<std::string>& a) -> std::string {
    // The first word is the command itself, so "ad close" arrives as two. An empty result means
    // success.
    if (a.size() != 2 || a[1] != "close") return "usage: ad close";
    if (!closeTop()) return "no ad is showing";
    return "";
  });
}

Ads::~Ads() {
  // The placeholders belong to the overlay, which may already be gone; their Close
  // buttons check alive_ before they reach us.
  *alive_ = false;
}

AdNetwork& Ads::primary() { return *primary_; }
AdNetwork& Ads::fallback() { return *fallback_; }

void Ads::emit(SimulatedNetwork& net, AdEvent ev, double delayMs) {
  // Drops the handles of events that have already fired, so the list does not grow over a long
  // run.
  std::erase_if(pendingEvents_, [](const TimerHandle& h) { return !h.pending(); });
  SimulatedNetwork* target = &net;
  pendingEvents_.push_back(engine_.timers().after(delayMs, [this, target, ev] {
    // Recorded before delivery, so events that the handler causes are listed after this one.
    lastEvents_.push_back(ev);
    if (lastEvents_.size() > kKeptEvents) lastEvents_.pop_front();
    target->deliver(ev);
  }));
}

void Ads::showPlaceholder(SimulatedNetwork& net) {
  ++shown_;
  auto& c = engine_.content();
  auto g = newGroup(&engine_.overlay());
  g->name = "ad placeholder";
  auto back = newRect(g.get(), c.screenOriginX, c.screenOriginY, c.actualWidth, c.actualHeight);
  back->fill = {24, 24, 32, 255};
  back->setTouchListener([](const TouchEvent&) { return true; });  // the ad takes every touch
  auto title = newText(engine_, g.get(), "ADVERTISEMENT", 0, 0, engine_.defaultFont(), 48);
  title->x = ContentArea::kWidth / 2;
  title->y = ContentArea::kHeight / 2 - 40;
  auto who =
      newText(engine_, g.get(), "placeholder interstitial: " + net.name(), 0, 0, engine_.defaultFont(), 24);
  who->x = ContentArea::kWidth / 2;
  who->y = ContentArea::kHeight / 2 + 20;
  who->color = {200, 200, 200, 255};
  std::weak_ptr<Group> weak = g;
  std::weak_ptr<bool> alive = alive_;
  ButtonSpec close = engine_.options().closeButton;
  close.id = "adCloseButton";
  close.font = engine_.defaultFont();
  close.onRelease = [this, weak, alive](const ButtonEvent&) {
    if (auto a = alive.lock(); a && *a) closeGroup(weak.lock().get());
  };
  auto btn = newButton(engine_, g.get(), close);
  btn->x = c.screenOriginX + c.actualWidth - 96;
  btn->y = c.screenOriginY + 40;

  Placeholder p{g, &net, {}};
  if (engine_.headless())
    p.autoClose = engine_.timers().after(kHeadlessCloseMs, [this, weak] { closeGroup(weak.lock().get()); });
  open_.push_back(std::move(p));
}

// Searches by group because positions in open_ shift when another ad closes. A null or already
// closed group matches nothing, so no second end event is sent.
void Ads::closeGroup(const Group* g) {
  for (size_t i = 0; g && i < open_.size(); ++i)
    if (open_[i].group.get() == g) {
      close(i);
      return;
    }
}

void Ads::close(size_t index) {
  // Moved out before the erase, since the group, timer and network are still needed below.
  Placeholder p = std::move(open_[index]);
  open_.erase(open_.begin() + static_cast<long>(index));
  p.autoClose.cancel();
  p.group->removeSelf();
  // The primary reports "hidden" and the fall-back "adEnd".
  emit(*p.network, p.network->endEvent(), 0);
}

bool Ads::closeTop() {
  if (open_.empty()) return false;
  // New placeholders are added at the end, so the last entry is the one opened most recently.
  close(open_.size() - 1);
  return true;
}

nlohmann::json Ads::dump() const {
  nlohmann::json events = nlohmann::json::array();
  for (auto& e : lastEvents_) events.push_back(e);
  return {{"mode", adModeName(mode_)},
          {"initOrder", initOrder_},
          {"keys",
           {{primary_->name(), maskKey(primary_->key())}, {fallback_->name(), maskKey(fallback_->key())}}},
          {"requests", {{primary_->name(), primary_->requests}, {fallback_->name(), fallback_->requests}}},
          {"showOptions",
           {{primary_->name(), primary_->lastShowOptions}, {fallback_->name(), fallback_->lastShowOptions}}},
          {"shown", shown_},
          {"showing", open_.size()},
          {"lastEvents", events}};
}

}  // namespace eng
