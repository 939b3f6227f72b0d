// A reusable parental gate: a hidden layer above the whole display with a picture
// and two hot spots. Show it with a state; the pass hot spot acts by that state,
// the back hot spot only hides the gate. Its backdrop takes no touches, so touches
// outside the hot spots reach whatever lies beneath.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace parental_gate {

class Gate1 {
 public:
  // Builds the hidden gate on top of the stage.
  explicit Gate1(eng::Engine& engine);
  // Removes the gate from the stage: drop it while the engine is still there.
  ~Gate1();
  Gate1(const Gate1&) = delete;
  Gate1& operator=(const Gate1&) = delete;

  // Remembers the state and shows the gate. The pass hot spot acts on
  // "showLeaderboard" (hide, then onShowBoards), "showMoreGamesScreen" and
  // "showFreeAdsPopup" (hide); on any other state it does nothing.
  void showParentalGateFunction(const std::string& state);
  void hideParentalGateFunction();

  const std::string& state() const { return state_; }
  bool shown() const { return group_->visible; }
  const eng::GroupPtr& group() const { return group_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }

  // Called when the gate is passed in the state "showLeaderboard"; the program that
  // uses that state supplies it.
  std::function<void()> onShowBoards;

 private:
  void onPass();

  eng::GroupPtr group_;
  std::shared_ptr<eng::Image> picture_;
  std::string state_ = "none";
};

}  // namespace parental_gate
