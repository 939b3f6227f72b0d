// The alert dialog as drawn: every button holds its label, and a click on a button
// gives that button's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fonts.h"

namespace {

struct Drawn {
  const eng::RectShape* panel = nullptr;
  std::vector<std::pair<const eng::RectShape*, const eng::Text*>> buttons;
};

// The dialog is the overlay's last group: backdrop, panel, title and message lines,
// then each button's rectangle followed by its label.
Drawn drawnDialog(eng::Engine& e, size_t buttons) {
  Drawn d;
  auto& overlay = e.overlay();
  auto* g = dynamic_cast<eng::Group*>(overlay.child(overlay.numChildren() - 1).get());
  if (!g || g->numChildren() < 2 + 2 * buttons) return d;
  d.panel = dynamic_cast<eng::RectShape*>(g->child(1).get());
  for (size_t i = g->numChildren() - 2 * buttons; i < g->numChildren(); i += 2)
    d.buttons.emplace_back(dynamic_cast<eng::RectShape*>(g->child(i).get()),
                           dynamic_cast<eng::Text*>(g->child(i + 1).get()));
  return d;
}

// The dialog measured with the installed fonts (the engine has an asset folder), as
// the game draws it.
TEST(AlertView, EveryButtonHoldsItsLabelAndAnswersForItself) {
  const std::vector<std::vector<std::string>> cases = {
      {"Rate it now", "Remind me later", "No thanks"},  // the rate prompt
      {"NO", "YES"},                                    // Android's EXIT alert
      {"Close"},                                        // Help
      // longer than any row of the panel: the panel widens to hold them
      {"Take me to the store right now", "Ask me another day", "Never again"},
  };
  for (const auto& labels : cases) {
    SCOPED_TRACE(labels.front());
    eng::EngineOptions opts;
    opts.defaultFont = "Helvetica-Bold";  // the game's
    opts.assetsDir = PLINKAROO_TEST_ASSETS;
    eng::Engine e{opts};
    std::vector<int> answers;
    e.alerts().show("Please Rate This App", "How have you liked it so far?", labels,
                    [&](const eng::AlertEvent& ev) { answers.push_back(ev.index); });
    e.runFrame();
    Drawn d = drawnDialog(e, labels.size());
    ASSERT_NE(d.panel, nullptr);
    ASSERT_EQ(d.buttons.size(), labels.size());
    auto panel = d.panel->contentBounds();
    EXPECT_GE(panel.xMin, 0);
    EXPECT_LE(panel.xMax, 1024);
    double lastRight = panel.xMin;
    for (size_t i = 0; i < labels.size(); ++i) {
      auto [rect, label] = d.buttons[i];
      ASSERT_TRUE(rect && label) << i;
      EXPECT_EQ(label->text(), labels[i]);
      EXPECT_EQ(label->font(), "Helvetica-Bold");  // the engine's font, as the game set it
      auto box = rect->contentBounds();
      double textWidth = e.fonts().measureText(label->font(), label->fontSize(), labels[i]).x;
      EXPECT_GE(box.xMax - box.xMin, textWidth) << labels[i];
      auto text = label->contentBounds();
      EXPECT_GE(text.xMin, box.xMin) << labels[i];
      EXPECT_LE(text.xMax, box.xMax) << labels[i];
      EXPECT_GE(box.xMin, lastRight) << labels[i];  // in a row, left to right, apart
      EXPECT_LE(box.xMax, panel.xMax);
      lastRight = box.xMax;
    }
    // a click on the middle of each button gives that button's index
    std::vector<int> expected;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (i > 0) {
        e.alerts().show("again", "m", labels,
                        [&](const eng::AlertEvent& ev) { answers.push_back(ev.index); });
        e.runFrame();
      }
      auto box = drawnDialog(e, labels.size()).buttons.at(i).first->contentBounds();
      double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
      e.queueTouch(0, eng::TouchPhase::Began, x, y);
      e.queueTouch(0, eng::TouchPhase::Ended, x, y);
      e.runFrame();
      e.runFrame();
      expected.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(answers, expected);
  }
}

}  // namespace
