// The modal alert dialog.
#include "alert_view.h"

#include <algorithm>
#include <sstream>

#include "engine.h"

namespace eng {

namespace {
// Keeps one dialog in step with the alert stack: sync compares the top alert's id with the one
// last drawn and, when they differ, removes the old group and builds a new one in the overlay.
// Buttons and the back key only pass an answer to the stack; the dialog itself goes at the next
// sync, when the top has changed.
constexpr double kPanelWidth = 560;
constexpr double kPad = 24;
constexpr double kButtonGap = 12;
constexpr double kButtonFont = 22;
constexpr double kLabelMargin = 12;  // each side of a button's label

// Each button as wide as its label and margins; what the row leaves of the given
// width is shared out equally, so short labels still give a full row.
std::vector<double> buttonWidths(const Measure& m, const std::string& font,
                                 const std::vector<std::string>& labels, double rowWidth) {
  std::vector<double> widths;
  double used = 0;
  for (const auto& l : labels) {
    widths.push_back(m.textSize(font, kButtonFont, l).x + 2 * kLabelMargin);
    used += widths.back();
  }
  if (widths.empty()) return widths;
  double n = static_cast<double>(widths.size());
  double spare = rowWidth - used - kButtonGap * (n - 1);
  if (spare > 0)
    for (double& w : widths) w += spare / n;
  return widths;
}

// Greedy word wrap by measured width.
std::vector<std::string> wrap(const Measure& m, const std::string& font, const std::string& text, double size,
                              double width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string w; words >> w;) {
    std::string tryLine = line.empty() ? w : line + " " + w;
    if (!line.empty() && m.textSize(font, size, tryLine).x > width) {
      lines.push_back(line);
      line = w;
    } else {
      line = tryLine;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

AlertView::AlertView(Engine& engine) : engine_(engine) {
  // Escape closes a dialog on the desktop; on Android the back key stays the game's.
  backKey_ = engine_.keys().add([this](const KeyEvent& ev) {
    // Only the Down phase answers, so releasing the key does not cancel a second alert beneath the
    // first.
    if (ev.name != "back" || engine_.device().isAndroid() || !engine_.alerts().top()) return false;
    if (ev.phase == KeyPhase::Down) engine_.alerts().answer(0);
    return true;
  });
}

void AlertView::sync() {
  const AlertInfo* top = engine_.alerts().top();
  // Alert ids start at 1, which leaves 0 to mean that no dialog is shown.
  uint64_t id = top ? top->id : 0;
  if (id == shownId_) return;
  if (group_) group_->removeSelf();
  group_.reset();
  shownId_ = id;
  if (top) build();
}

void AlertView::build() {
  const AlertInfo& a = *engine_.alerts().top();
  const ContentArea& c = engine_.content();
  group_ = newGroup(&engine_.overlay());
  // The dimmed backdrop takes every touch, so nothing below reacts.
  auto dim = newRect(group_.get(), c.screenOriginX, c.screenOriginY, c.actualWidth, c.actualHeight);
  dim->fill = {0, 0, 0, 140};
  dim->setTouchListener([](const TouchEvent&) { return true; });

  const std::string& font = engine_.defaultFont();
  const Measure& m = engine_.measure();
  auto lines = wrap(m, font, a.message, 20, kPanelWidth - 2 * kPad);
  double lineH = m.textSize(font, 20, "Ag").y;
  double height = kPad + 34 + 12 + lineH * static_cast<double>(lines.size()) + 20 + 48 + kPad;
  auto widths = buttonWidths(m, font, a.buttons, kPanelWidth - 2 * kPad);
  double row = 0;
  for (double w : widths) row += w;
  row += kButtonGap * static_cast<double>(widths.empty() ? 0 : widths.size() - 1);
  double panelWidth = std::max(kPanelWidth, row + 2 * kPad);
  double left = ContentArea::kWidth / 2 - panelWidth / 2, top = ContentArea::kHeight / 2 - height / 2;
  auto panel = newRect(group_.get(), left, top, panelWidth, height);
  panel->fill = {245, 240, 228, 255};

  auto title = newText(engine_, group_.get(), a.title, 0, top + kPad, font, 28);
  title->x = ContentArea::kWidth / 2;
  title->color = {40, 30, 20, 255};
  double y = top + kPad + 34 + 12;
  for (auto& l : lines) {
    auto t = newText(engine_, group_.get(), l, left + kPad, y, font, 20);
    t->color = {60, 50, 40, 255};
    y += lineH;
  }
  y += 20;
  double bx = ContentArea::kWidth / 2 - row / 2;
  for (size_t i = 0; i < widths.size(); ++i) {
    double bw = widths[i];
    auto btn = newRect(group_.get(), bx, y, bw, 48);
    btn->fill = {70, 110, 170, 255};
    int index = static_cast<int>(i) + 1;
    btn->setTouchListener([this, index, btn = btn.get()](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Ended && btn->contentBounds().contains({ev.x, ev.y}))
        engine_.alerts().answer(index);
      return true;
    });
    auto label = newText(engine_, group_.get(), a.buttons[i], 0, 0, font, kButtonFont);
    label->x = bx + bw / 2;
    label->y = y + 24;
    bx += bw + kButtonGap;
  }
}

}  // namespace eng
