// The rate prompt: its counter file, the connectivity probe and the rate alert.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "app/app_harness.h"
#include "app/tcp_listener.h"
#include "engine/command_line.h"
#include "engine/net_probe.h"
#include "support/file_size_limit.h"
#include "support/stand_ins.h"

namespace {

using testing_app::closedPort;
using testing_app::Game;
using testing_app::GameSetup;
using testing_app::SlowHost;
using testing_app::StandIn;
using testing_app::TcpListener;

const char* kRateTitle = "Please Rate This App";

class RatePrompt : public ::testing::Test {
 protected:
  TcpListener host;
  std::unique_ptr<Game> g;

  // online: the probe reaches the listener; offline: a port that refuses.
  void launch(bool online, const char* ratingFile = nullptr) {
    g = std::make_unique<Game>(GameSetup{.probePort = online ? host.port() : closedPort(), .start = false});
    if (ratingFile) g->docs.write("appRate.txt", ratingFile);
    g->startApp();
  }
  app::RateAppLib& rate() { return g->app->rateAppLib(); }
  bool alertShown() const {
    auto* a = g->engine->alerts().top();
    return a && a->title == kRateTitle;
  }
  void answer(int index) {
    g->engine->alerts().answer(index);
    g->frame();
  }
  std::string file() const { return g->docs.exists("appRate.txt") ? g->docs.read("appRate.txt") : "<none>"; }
};

TEST_F(RatePrompt, OnlineRemindMeLaterCountsUpAcrossRuns) {
  launch(true);
  EXPECT_FALSE(rate().checkRatingStatus());
  rate().offerRating();  // as Setup 2 does on a fresh install
  ASSERT_TRUE(alertShown());
  auto* a = g->engine->alerts().top();
  EXPECT_EQ(a->message, "How have you liked it so far?");
  EXPECT_EQ(a->buttons, (std::vector<std::string>{"Rate it now", "Remind me later", "No thanks"}));
  EXPECT_FALSE(rate().promoteFlag);
  EXPECT_EQ(file(), "<none>");  // nothing until the answer
  bool sent = false;
  EXPECT_EQ(host.acceptAll(&sent), 1);  // probed once, closed without a byte
  EXPECT_FALSE(sent);

  g->engine->device().systemUiMode = "";
  answer(2);
  EXPECT_EQ(file(), "1");
  rate().offerRating();  // later offers of this run do nothing
  EXPECT_EQ(g->engine->alerts().openCount(), 0u);
  EXPECT_EQ(host.acceptAll(), 0);

  g->restart();  // the next run: the main screen offers, now that the file exists
  EXPECT_TRUE(rate().checkRatingStatus());
  g->advance(1900);
  EXPECT_FALSE(alertShown());
  g->advance(200);
  ASSERT_TRUE(alertShown());
  answer(2);
  EXPECT_EQ(file(), "2");
  EXPECT_EQ(g->dump()["rating"], 2);
}

TEST_F(RatePrompt, RateItNowAndNoThanksEndItForGood) {
  for (int button : {1, 3}) {
    SCOPED_TRACE(button);
    launch(true, "4");
    rate().offerRating();
    ASSERT_TRUE(alertShown());
    answer(button);
    EXPECT_EQ(file(), "-1");
    auto& popups = g->app->storePopups().requests();
    if (button == 1) {
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_EQ(popups[0]["popup"], "rate");
      EXPECT_EQ(popups[0]["androidPackageName"], "com.fennowick.plinkaroofree");
      EXPECT_EQ(popups[0]["supportedAndroidStores"], (nlohmann::json{"google", "samsung", "amazon"}));
      EXPECT_EQ(popups[0]["iOSAppId"].get<std::string>().size(), 10u);
    } else {
      EXPECT_TRUE(popups.empty());
    }
    host.acceptAll();
    // "-1" stops before the probe, in this run and in the next
    g->restart();
    EXPECT_TRUE(rate().checkRatingStatus());
    g->advance(2500);  // the main screen's offer came due
    rate().offerRating();
    EXPECT_EQ(g->engine->alerts().openCount(), 0u);
    EXPECT_EQ(host.acceptAll(), 0);
    EXPECT_EQ(file(), "-1");
    EXPECT_TRUE(rate().promoteFlag);
  }
}

TEST_F(RatePrompt, CancelWritesNothing) {
  launch(true);
  rate().offerRating();
  ASSERT_TRUE(alertShown());
  g->engine->device().systemUiMode = "x";
  answer(0);
  EXPECT_EQ(file(), "<none>");
  EXPECT_FALSE(rate().promoteFlag);
  EXPECT_EQ(g->engine->device().systemUiMode, "x");  // nothing else either
  g->restart();
  g->advance(3000);  // still no file: the main screen offers nothing
  EXPECT_EQ(g->engine->alerts().openCount(), 0u);
  EXPECT_EQ(host.acceptAll(), 1);  // only the first run's probe
}

TEST_F(RatePrompt, AnswerReappliesTheSystemUiModeOnAndroid) {
  g = std::make_unique<Game>(GameSetup{.platform = "Android", .apiLevel = 18, .probePort = host.port()});
  rate().offerRating();
  g->engine->device().systemUiMode = "";
  answer(2);
  EXPECT_EQ(g->engine->device().systemUiMode, "lowProfile");
}

TEST_F(RatePrompt, OfflineOnlyCounts) {
  launch(false);
  rate().offerRating();  // Setup 2's first offer
  EXPECT_EQ(g->engine->alerts().openCount(), 0u);
  EXPECT_EQ(file(), "1");
  EXPECT_TRUE(rate().promoteFlag);
  rate().offerRating();
  EXPECT_EQ(file(), "2");
  g->restart();  // the main screen now offers too
  g->advance(2100);
  EXPECT_EQ(file(), "3");
  EXPECT_EQ(g->engine->alerts().openCount(), 0u);
}

TEST_F(RatePrompt, ContentThatIsNotAWholeNumberCountsAsZero) {
  struct Case {
    const char* content;
    const char* written;
  };
  for (Case c : {Case{"abc", "1"}, Case{"", "1"}, Case{"2.5", "1"}, Case{"99999999999", "1"}, Case{"+1", "1"},
                 Case{"1 2", "1"}, Case{"\n", "1"}, Case{"7", "8"}, Case{"-2", "-1"},
                 // spaces and line breaks around the number are no part of it
                 Case{" 3", "4"}, Case{" 5", "6"}, Case{"5\r\n", "6"}, Case{"\t7 ", "8"}}) {
    SCOPED_TRACE(c.content);
    launch(false, c.content);
    EXPECT_TRUE(rate().checkRatingStatus());
    rate().offerRating();
    EXPECT_EQ(file(), c.written);
  }
}

TEST_F(RatePrompt, DeclinedWithALineBreakAfterItStaysDeclined) {
  for (const char* declined : {"-1\n", " -1", "-1\r\n"}) {
    SCOPED_TRACE(declined);
    launch(true, declined);
    rate().offerRating();
    EXPECT_EQ(g->engine->alerts().openCount(), 0u);
    EXPECT_EQ(host.acceptAll(), 0);  // stopped before the probe
    EXPECT_EQ(file(), declined);
  }
}

TEST_F(RatePrompt, CounterStaysAtTheTopOfItsRange) {
  launch(false, "2147483647");
  rate().offerRating();
  EXPECT_EQ(file(), "2147483647");
  launch(true, "2147483647");
  rate().offerRating();
  ASSERT_TRUE(alertShown());
  answer(2);  // "Remind me later"
  EXPECT_EQ(file(), "2147483647");
  EXPECT_EQ(g->dump()["rating"], 2147483647);
}

TEST_F(RatePrompt, UnreadableFileCountsAsZeroAndIsNeverWrittenOver) {
  for (StandIn s : testing_app::kStandIns) {
    SCOPED_TRACE(testing_app::standInName(s));
    for (bool online : {false, true}) {
      g = std::make_unique<Game>(GameSetup{.probePort = online ? host.port() : closedPort(), .start = false});
      testing_app::placeStandIn(g->docs, "appRate.txt", s);
      g->startApp();
      EXPECT_FALSE(rate().checkRatingStatus());
      size_t mark = g->logMark();
      rate().offerRating();
      if (online) {
        ASSERT_TRUE(alertShown());  // as for a missing file
        answer(2);
      } else {
        rate().offerRating();
      }
      EXPECT_TRUE(testing_app::standInIntact(g->docs, "appRate.txt", s));
      EXPECT_EQ(g->docs.names(), (std::vector<std::string>{"appRate.txt", "store.json"}));
      EXPECT_EQ(g->linesContaining("appRate.txt", mark), 1);
      EXPECT_TRUE(g->dump()["rating"].is_null());
      host.acceptAll();
    }
  }
}

TEST_F(RatePrompt, OfflineCountOnAFullDiskCountsOnAndIsSavedOnceThereIsRoom) {
  launch(false, "2");
  size_t mark = g->logMark();
  {
    testing_app::FileSizeLimit full(0);
    for (int n = 0; n < 3; ++n) rate().offerRating();
    EXPECT_EQ(g->dump()["rating"], 5);  // from what this run counted, not the file left behind
    EXPECT_TRUE(rate().checkRatingStatus());
  }
  EXPECT_EQ(file(), "2");
  EXPECT_EQ(g->linesContaining("appRate.txt", mark), 1);
  rate().offerRating();  // room again
  EXPECT_EQ(file(), "6");
  g->restart();
  EXPECT_EQ(g->dump()["rating"], 6);
}

TEST_F(RatePrompt, HostThatAnswersLateCountsAsOnlineWithTheDefaultTimeOut) {
  SlowHost slow(500);  // well inside the default, far beyond a few milliseconds
  g = std::make_unique<Game>(GameSetup{.probePort = slow.port()});
  rate().offerRating();
  EXPECT_TRUE(alertShown());
}

TEST_F(RatePrompt, MainScreenOffersOnlyWhenTheFileExisted) {
  launch(true);
  g->advance(2500);
  EXPECT_EQ(host.acceptAll(), 0);  // no timer, no probe
  launch(true, "1");
  g->advance(1000);
  g->engine->scenes().go("loadlevel1");  // leaving before 2000 ms cancels the offer
  g->advance(2000);
  EXPECT_EQ(host.acceptAll(), 0);
  EXPECT_EQ(g->engine->alerts().openCount(), 0u);
}

TEST_F(RatePrompt, ProbesTheSettingsHostOnPort80UnlessTheCommandLineNamesOne) {
  struct Case {
    std::vector<const char*> args;
    std::string host;
    int port;
  };
  const Case cases[] = {
      {{}, "www.fennowick.example", 80},
      {{"--probe", "localhost:8080"}, "localhost", 8080},
  };
  std::vector<std::pair<std::string, int>> asked;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    app::LaunchOptions options;
    eng::RunOptions run;
    eng::CommandLine commandLine(app::gameInfo(), run);
    app::addLaunchOptions(commandLine, options);
    std::vector<const char*> argv{"plinkaroo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    ASSERT_EQ(commandLine.parse(static_cast<int>(argv.size()), argv.data(), out, err), -1) << err.str();
    asked.clear();
    // The name is handed to a resolver that finds nothing, so no lookup leaves the machine.
    g = std::make_unique<Game>(GameSetup{.probeHost = options.probeHost,
                                         .probePort = options.probePort,
                                         .probeResolver = [&asked](const std::string& name, int port) {
                                           asked.emplace_back(name, port);
                                           return std::vector<eng::SocketAddress>{};
                                         }});
    rate().offerRating();
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{c.host, c.port}}));
    EXPECT_EQ(file(), "1");  // not found: offline
  }
}

TEST(NetProbe, ConnectsOrNot) {
  TcpListener host;
  EXPECT_TRUE(eng::probeTcp("127.0.0.1", host.port()));
  EXPECT_TRUE(eng::probeTcp("localhost", host.port()));  // through the name lookup
  EXPECT_EQ(host.acceptAll(), 2);
  EXPECT_FALSE(eng::probeTcp("127.0.0.1", closedPort()));
  EXPECT_FALSE(eng::probeTcp("", 80));
  EXPECT_FALSE(eng::probeTcp("127.0.0.1", 0));
}

TEST(NetProbe, ConnectsOnlyToWhatTheResolverFinds) {
  TcpListener host;
  std::vector<std::pair<std::string, int>> asked;
  auto resolver = [&](std::vector<eng::SocketAddress> found) -> eng::Resolver {
    return [&asked, found](const std::string& name, int port) {
      asked.emplace_back(name, port);
      return found;
    };
  };
  // A name the resolver does not find is offline, even one the system would find.
  EXPECT_FALSE(eng::probeTcp("localhost", host.port(), eng::kProbeTimeoutMs, resolver({})));
  EXPECT_EQ(host.acceptAll(), 0);
  // Its addresses are tried in order, and none of the system's.
  int refusing = closedPort();
  EXPECT_TRUE(eng::probeTcp(
      "localhost", refusing, eng::kProbeTimeoutMs,
      resolver({testing_app::loopbackAddress(refusing), testing_app::loopbackAddress(host.port())})));
  EXPECT_EQ(host.acceptAll(), 1);
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, int>>{{"localhost", host.port()}, {"localhost", refusing}}));
}

TEST(NetProbe, UnansweredConnectGivesUpAfterTheTimeOut) {
  TcpListener full(0);
  // The connection that fills the queue has the default time-out, which a busy
  // machine cannot run out; the short one can only end the way it should.
  EXPECT_TRUE(eng::probeTcp("127.0.0.1", full.port()));
  EXPECT_FALSE(eng::probeTcp("127.0.0.1", full.port(), 200));  // dropped, then given up
}

TEST(NetProbe, HostPortParsing) {
  std::string host;
  int port = 0;
  EXPECT_TRUE(eng::parseHostPort("example.org:8080", host, port));
  EXPECT_EQ(host, "example.org");
  EXPECT_EQ(port, 8080);
  for (const char* bad : {"example.org", ":80", "host:", "host:0", "host:65536", "host:8a"})
    EXPECT_FALSE(eng::parseHostPort(bad, host, port)) << bad;
}

}  // namespace
