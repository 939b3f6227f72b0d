// The rate prompt (`rateAppLib`): at most one rate alert per run, only while the
// device is online, with the counter kept in "appRate.txt". A rating file that is
// there but cannot be read (a directory, FIFO or device in its place, or over 1 MiB)
// counts as 0, like a missing one, and is never written over.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/net_probe.h"
#include "engine/storage.h"
#include "engine/store_popups.h"

namespace app {

struct ProbeTarget {
  std::string host;
  int port = 80;
  eng::Resolver resolve;  // empty: the system's name lookup
};

class RateAppLib {
 public:
  RateAppLib(eng::Engine& engine, const eng::Documents& docs, eng::StorePopups& popups, ProbeTarget probe);

  // Cleared just before the rate alert shows; never set again in the run.
  bool promoteFlag = true;

  // Whether the rating file exists and opens for reading (its content is not read).
  bool checkRatingStatus() const;
  void offerRating();

  // The counter on disk: its value (spaces and line breaks around it ignored), 0 for
  // content that is not a whole number, or nullopt when there is no readable file.
  std::optional<int> ratingOnDisk() const;
  const ProbeTarget& probe() const { return probe_; }

 private:
  void onAnswer(const eng::AlertEvent& ev, int counter);
  void writeCounter(int counter);

  eng::Engine& engine_;
  const eng::Documents& docs_;
  eng::StorePopups& popups_;
  ProbeTarget probe_;
  bool reportedUnreadable_ = false;
};

}  // namespace app
