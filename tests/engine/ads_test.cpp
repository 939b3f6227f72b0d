// Script commands belong to the engine whose services added them.
#include "engine/ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/script.h"

namespace {

eng::ScriptResult run(eng::Engine& e, const std::string& lines) {
  std::istringstream in(lines);
  return eng::runScript(e, in, {});
}

// An engine with its own simulated networks, one placeholder showing; the font and
// the Close button's look are a game's.
eng::EngineOptions withFont() {
  eng::EngineOptions o;
  o.defaultFont = "Liberation Serif";
  o.closeButton.defaultFile = "shut.png";
  o.closeButton.overFile = "shut-down.png";
  o.closeButton.width = 90;
  o.closeButton.height = 30;
  o.closeButton.label = "Shut";
  o.closeButton.fontSize = 18;
  o.closeButton.labelColor = {10, 20, 30, 255};
  return o;
}

const eng::ImageButton* buttonIn(const eng::Group& g) {
  for (auto& c : g.children()) {
    if (auto* b = dynamic_cast<const eng::ImageButton*>(c.get())) return b;
    if (auto* sub = dynamic_cast<const eng::Group*>(c.get()))
      if (auto* b = buttonIn(*sub)) return b;
  }
  return nullptr;
}

// Every text under g.
void textsOf(const eng::Group& g, std::vector<const eng::Text*>& out) {
  for (auto& c : g.children()) {
    if (auto* t = dynamic_cast<const eng::Text*>(c.get())) out.push_back(t);
    if (auto* sub = dynamic_cast<const eng::Group*>(c.get())) textsOf(*sub, out);
  }
}

struct AdWorld {
  eng::Engine engine{withFont()};
  std::unique_ptr<eng::Ads> ads =
      std::make_unique<eng::Ads>(engine, eng::AdMode::Fill, eng::AdProviders{"north", "south"});

  AdWorld() {
    ads->primary().init("key-0123456789", {}, nullptr);
    ads->primary().load();
    engine.advance(eng::Ads::kEventDelayMs + 20);
    ads->primary().show({});
  }
};

TEST(AdCommand, TwoEnginesEachCloseTheirOwnPlaceholder) {
  AdWorld a, b;
  ASSERT_EQ(a.ads->showing(), 1u);
  ASSERT_EQ(b.ads->showing(), 1u);

  auto r = run(a.engine, "ad close\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(a.ads->showing(), 0u);
  EXPECT_EQ(b.ads->showing(), 1u);

  r = run(a.engine, "ad close\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "no ad is showing");
  EXPECT_EQ(b.ads->showing(), 1u);

  // Once an engine's ads are gone the command goes with them; the other keeps its own.
  a.ads.reset();
  r = run(a.engine, "ad close\n");
  EXPECT_EQ(r.message, "unknown command \"ad\"");
  r = run(b.engine, "ad close\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(b.ads->showing(), 0u);
}

TEST(AdPlaceholder, ProvidersFontAndCloseButtonComeFromTheGame) {
  AdWorld w;
  auto d = w.ads->dump();
  EXPECT_EQ(d["initOrder"], (nlohmann::json{"north"}));
  EXPECT_EQ(d["requests"]["north"], 1);
  EXPECT_EQ(d["requests"]["south"], 0);
  EXPECT_EQ(d["lastEvents"].back()["provider"], "north");

  // The placeholder writes in the engine's font, its Close label too.
  std::vector<const eng::Text*> texts;
  textsOf(w.engine.overlay(), texts);
  ASSERT_EQ(texts.size(), 3u);
  for (auto* t : texts) EXPECT_EQ(t->font(), "Liberation Serif") << t->text();
  EXPECT_EQ(texts[1]->text(), "placeholder interstitial: north");

  const eng::ImageButton* close = buttonIn(w.engine.overlay());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->buttonId(), "adCloseButton");
  EXPECT_EQ(close->normalImage()->file, "shut.png");
  EXPECT_EQ(close->pressedImage()->file, "shut-down.png");
  EXPECT_EQ(close->normalImage()->width, 90);
  EXPECT_EQ(close->normalImage()->height, 30);
  EXPECT_EQ(close->labelText()->text(), "Shut");
  EXPECT_EQ(close->labelText()->fontSize(), 18);
  EXPECT_EQ(close->labelText()->color.b, 30);
  // A tap on it closes the placeholder.
  auto b = close->contentBounds();
  w.engine.queueTouch(1, eng::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  w.engine.queueTouch(1, eng::TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  w.engine.runFrame();
  EXPECT_EQ(w.ads->showing(), 0u);
}

TEST(ScriptCommands, AHandleRemovesOnlyTheCommandItAdded) {
  eng::Engine e{eng::EngineOptions{}};
  std::string said;
  auto first = e.addScriptCommand("say", [&](const std::vector<std::string>&) -> std::string {
    said = "first";
    return "";
  });
  auto second = e.addScriptCommand("say", [&](const std::vector<std::string>& a) -> std::string {
    said = a.size() > 1 ? a[1] : "second";
    return a.size() > 2 ? "usage: say [WORD]" : "";
  });
  ASSERT_TRUE(run(e, "say hello\n").ok);
  EXPECT_EQ(said, "hello");  // the later one replaced the first
  EXPECT_EQ(run(e, "say a b\n").message, "usage: say [WORD]");

  first.reset();  // the replaced command's handle leaves the newer one alone
  ASSERT_TRUE(run(e, "say\n").ok);
  EXPECT_EQ(said, "second");
  second.reset();
  EXPECT_EQ(run(e, "say\n").message, "unknown command \"say\"");
}

TEST(ScriptCommands, AHandleMayOutliveItsEngine) {
  eng::ListenerHandle h;
  {
    eng::Engine e{eng::EngineOptions{}};
    h = e.addScriptCommand("noop", [](const std::vector<std::string>&) { return std::string(); });
  }
  h.reset();  // the sanitizer build sees any use of the gone engine
  EXPECT_FALSE(h.active());
}

}  // namespace
