// A daily run in a player's live session: its start is the day's, whatever the session
// did before, and what the session had pending goes on as if the clock had not moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Bot.h"
#include "engine/core/Engine.h"
#include "game/replay/RunRecorder.h"
#include "game/state/DailyChallenge.h"
#include "replay/Daily.h"
#include "session/SessionDriver.h"
#include "session/UiPress.h"
#include "support/SessionFixture.h"

namespace {

class Ticker : public eng::Component {
 public:
  int ticks = 0;
  void Awake() override { RegisterOperation("Tick", [this] { ++ticks; }); }
};

using DailySession = testing_support::SessionFixture;

TEST_F(DailySession, ARunStartsFromTheDaysStartAndPendingInvokesStillFire) {
  LaunchIntoGame();
  Seconds(130);  // the session's clock well past the day's start (100 s)
  eng::Engine::Scope scope(engine());
  auto* ticker = engine().CreateObject("Ticker")->AddComponent<Ticker>();
  engine().DontDestroyOnLoad(&ticker->gameObject());
  ticker->Invoke("Tick", 2.0f);
  engine().System<DailyChallenge>().Enter("2027-01-02");
  ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
  Frames(1);  // the tap lands, the run starts

  const replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  ASSERT_TRUE(recorder.current());
  EXPECT_EQ(recorder.current()->day, "2027-01-02");
  EXPECT_EQ(recorder.current()->daySeed, replay::DateSeed("2027-01-02"));
  EXPECT_EQ(replay::DailyStartProblem(*recorder.current(), "2027-01-02", replay::DateSeed("2027-01-02")), "");
  EXPECT_LT(engine().time().realtimeSinceStartup, 101.0) << "the clock went back to the day's";
  Seconds(1.9);
  EXPECT_EQ(ticker->ticks, 0);
  Seconds(0.2);
  EXPECT_EQ(ticker->ticks, 1) << "an invoke due 2 s on still comes 2 s on";
}

// Every player meets the day's sharks, whichever character they play: the surprise
// character's pick draws nothing from the run's generator.
TEST_F(DailySession, TheSurpriseCharacterMeetsTheSameSharks) {
  std::vector<std::string> spawns[2];
  for (int k = 0; k < 2; ++k) {
    eng::TraceSinks sinks;
    sinks.AddListener([&, k](std::string_view line) {
      if (line.find(" spawn ") != std::string_view::npos) spawns[k].emplace_back(line);
    });
    const std::string folder = testing_support::FreshTempDir("daily-char");
    brinewick::SessionConfig config{folder, 1, ""};
    config.trace = &sinks;
    config.daily = "2027-01-02";
    brinewick::Session s(config);
    ASSERT_TRUE(s.Boot());
    for (int i = 0; i < 180; ++i) s.Frame(1.0 / 60.0);
    {
      eng::Engine::Scope scope(s.engine());
      StatePersister& persister = *Toolbox::Instance()->statePersister;
      if (k == 1) {
        const int surprise = int(persister.chars.size()) - 1;
        ASSERT_EQ(persister.chars[size_t(surprise)].ability, CharAbility::RandomChar);
        persister.OpenChar(persister.chars[size_t(surprise)].name);
        persister.SetCurrentCharIndex(surprise);
      }
      ASSERT_TRUE(brinewick::Press(s.engine(), "PlayButton"));
    }
    for (int i = 0; i < 60 * 20; ++i) s.Frame(1.0 / 60.0);  // no taps: the first bite comes soon
    std::filesystem::remove_all(folder);
  }
  ASSERT_GT(spawns[0].size(), 1u);
  EXPECT_EQ(spawns[0], spawns[1]);
}

// A day's scores mean the same for everyone: double coins double the coins a player
// keeps, never the score.
TEST(DailyScore, ACoinScoresOneInADailyRunAndDoubleCoinsStillPay) {
  for (const bool daily : {false, true}) {
    std::vector<std::string> coins;
    eng::TraceSinks sinks;
    sinks.AddListener([&](std::string_view line) {
      if (line.find(" coin ") != std::string_view::npos) coins.emplace_back(line);
    });
    const std::string folder = testing_support::FreshTempDir("daily-double");
    brinewick::SessionConfig config{folder, 1, ""};
    config.trace = &sinks;
    if (daily) config.daily = "2027-01-02";
    brinewick::Session s(config);
    ASSERT_TRUE(s.Boot());
    {
      eng::Engine::Scope scope(s.engine());
      Toolbox::Instance()->statePersister->SetDoubleCoinsEnabled(true);
    }
    brinewick::SessionDriver driver(s, 1.0 / 60.0);
    brinewick::AddBot(driver);
    driver.SetRunLimit(1);
    driver.Run(60 * 120);
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(coins.empty()) << "the character picks up a coin before its bite";
    EXPECT_NE(coins[0].find("amount=2 score=" + std::string(daily ? "1" : "2")), std::string::npos) << coins[0];
  }
}

}  // namespace
