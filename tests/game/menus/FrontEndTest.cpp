/*
 * Plays the front-end as a user would, from the menu through a run and its death to the end
 * screen, the coins panel and the chest, and checks what is shown, stored, played and traced.
 * Press goes through the UI and needs a visible, enabled control, while Click raises the event
 * whatever the control's state, which is how the tests reach presses that must be ignored. Many
 * checks depend on elapsed frames, so the waits between steps are part of what is tested. Settings
 * and remote values are put in place before Boot.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/FrontEndTestKit.h"
#include "engine/core/Log.h"
#include "services/LeaderboardService.h"
#include "services/PrefsStore.h"

namespace {

using front_end_test::FrontEndFixture;
using State = Constants::GameState;

struct FrontEndTest : FrontEndFixture {
  // Counts over the whole list of recorded sounds, so a caller interested in one run compares the
  // count before and after it.
  int Played(const std::string& node) {
    int n = 0;
    for (const eng::PlayedSound& s : engine().System<eng::Audio>().headless()->played) n += s.node == node;
    return n;
  }
  std::set<std::string> ShownButtons() {
    std::set<std::string> out;
    for (eng::UiButton* b : engine().FindObjectsOfType<eng::UiButton>()) out.insert(b->gameObject().name());
    return out;
  }
  // Best entry of a board, or -1 when the board is empty, which tells "nothing reported" from a
  // real score of 0.
  int64_t TopScore(const std::string& board) {
    auto top = session->platform().leaderboards->TopEntries(board, 1);
    return top.empty() ? -1 : top[0].score;
  }
};

TEST_F(FrontEndTest, PlayIsIgnoredUntilHalfASecondAfterTheMenuReturns) {
  Boot();
  EXPECT_EQ(Count("play-enabled"), 1u);
  Press("PlayButton");
  EXPECT_EQ(sp().gameState, State::GameRunning);
  Seconds(0.3);
  EXPECT_FALSE(Shown("PlayButton")) << "the menu leaves with the press";

  gm().Die();
  ASSERT_TRUE(WaitFor([&] { return Count("end-screen") == 1; }, 3));
  EXPECT_TRUE(Shown("EndGameNode"));
  eng::LogCapture log;
  Seconds(0.4);
  // Click, because Press would fail on a control that is not yet enabled. About 0.4 s have passed
  // since the end screen, and the 0.15 s that follow carry the total past the half second.
  Click("PlayButton");
  Frames(1);
  EXPECT_EQ(sp().gameState, State::GameDead);
  EXPECT_TRUE(log.Contains("UI: Play button pressed while disabled, ignored"));
  Seconds(0.15);
  EXPECT_EQ(Count("play-enabled"), 2u);
  Press("PlayButton");
  EXPECT_EQ(sp().gameState, State::GameRunning);
  EXPECT_EQ(Events("run-start").back(), "run-start n=2 char=0");
  Seconds(0.6);
  EXPECT_FALSE(Shown("EndGameNode")) << "the end screen fades out behind the next run";
}

TEST_F(FrontEndTest, OnlyAHigherScoreIsANewBest) {
  eng::Settings::Global().SetCommandLine("player.name", "Tester");
  Boot();
  // Written straight to the store, so both boards stay empty and a later entry can only come from
  // a run's own report.
  session->platform().prefs->SetInt("BestScore", 4);  // stored without a report
  struct Case {
    int score;
    bool newBest;
    int best;
  };
  // The order matters: 4 only ties the stored best and must change nothing, then 6 beats it. Run
  // the other way round, 4 would meet a best of 6.
  for (Case c : {Case{4, false, 4}, Case{6, true, 6}}) {
    SCOPED_TRACE(c.score);
    // Taken before the run, so the difference below counts only this run's sound.
    int sounds = Played("new_record");
    RunAndDie(c.score);
    Frames(5);  // the board answers a few frames later
    EXPECT_EQ(Events("end-screen").back(), "end-screen score=" + std::to_string(c.score) +
                                               " best=" + std::to_string(c.best) + " new-best=" + (c.newBest ? "1" : "0"));
    EXPECT_EQ(session->platform().prefs->GetInt("BestScore"), c.best);
    EXPECT_EQ(Shown("NewBestLabel"), c.newBest);
    EXPECT_EQ(Played("new_record") - sounds, c.newBest ? 1 : 0);
    EXPECT_EQ(TopScore("bw_best_score"), c.newBest ? c.best : -1);
    EXPECT_EQ(TopScore("bw_best_coins"), c.newBest ? c.best : -1);
    EXPECT_LT(std::stoi(Text("EndScoreText")), c.score) << "the score counts up";
    // The trace keeps bursts from earlier cases, so this zero holds only because the one case with
    // a burst comes last.
    const size_t bursts = Events("burst name=NewBestBurst").size();
    EXPECT_EQ(bursts, 0u) << "no burst while the score counts up";
    if (c.newBest) {
      EXPECT_LT(Object("NewBestLabel")->transform().localScale().x, 1.0f) << "and its label springs in";
      EXPECT_EQ(Text("EndBestText"), "4") << "the old best until the score has counted up";
    }
    // Long enough for the count-up to finish, after which the label has its full size and the best
    // text its new value.
    Seconds(1.2);
    EXPECT_EQ(Events("burst name=NewBestBurst").size(), c.newBest ? 1u : 0u) << "a new best gets a burst";
    EXPECT_EQ(Text("EndScoreText"), std::to_string(c.score));
    EXPECT_NEAR(Object("NewBestLabel")->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(Text("EndBestText"), std::to_string(c.best));
    FinishRun();
  }
}

TEST_F(FrontEndTest, FirstLaunchShowsOnlyLogoPlayAndThePrivacyNote) {
  // Without the extra launch that Boot makes by default, this is the very first start.
  Boot(false);
  for (const char* name : {"PlayButton", "DailyButton", "GiftButton", "SkinsButton", "CoinsButton", "LeaderboardButton",
                           "SettingsButton", "ShareButton", "WatchVideoButton", "CoinsCloseButton",
                           "ChestContinueButton", "ChestClaimButton", "ChestCloseButton"}) {
    int n = 0;
    // Hidden objects count as well. Lookup by name takes the first match, so a second object of
    // the same name could receive the press instead.
    engine().ForEachObject([&](eng::GameObject& o) { n += o.name() == name; });
    EXPECT_EQ(n, 1) << name << ": scripts press it by name";
  }
  EXPECT_EQ(ShownButtons(), std::set<std::string>{"PlayButton"});
  EXPECT_TRUE(Shown("LogoImage"));
  EXPECT_TRUE(Shown("PrivacyNote"));
  EXPECT_EQ(Object("PrivacyNote")->GetComponent<eng::UiText>()->links().size(), 2u);

  Press("PlayButton");
  EXPECT_FALSE(Shown("PrivacyNote"));
  Seconds(0.5);
  EXPECT_FALSE(Shown("LogoImage"));
  gm().Die();
  ASSERT_TRUE(WaitFor([&] { return !ui().playButtonDisabled(); }, 3));
  // The end screen's REPLAY shows with it.
  EXPECT_EQ(ShownButtons(), (std::set<std::string>{"PlayButton", "GiftButton", "CoinsButton", "LeaderboardButton",
                                                   "SkinsButton", "SettingsButton", "ShareButton", "ReplayButton",
                                                   "DailyButton"}))
      << "after the first run every menu button is back";
  EXPECT_FALSE(Shown("PrivacyNote"));
  EXPECT_TRUE(sp().WasFirstStart());

  // Starts the game again with what the first launch stored: the menu buttons are there at once,
  // although no run has ended since this start.
  Launch();
  Seconds(1.5);
  EXPECT_FALSE(Shown("PrivacyNote")) << "the note belongs to the very first start";
  EXPECT_TRUE(Shown("GiftButton"));
}

TEST_F(FrontEndTest, AVideoForCoinsStoresTheCoinsBeforeTenRisingCoinsLand) {
  Boot();
  sp().SetTotalCoins(7);
  size_t closed = 0;
  ui().OnCoinsShopClosed.Add([&] { ++closed; });
  Press("CoinsButton");
  EXPECT_TRUE(Shown("CoinsPanel"));
  EXPECT_EQ(Text("VideoAmountText"), "50");
  EXPECT_EQ(Text("CoinsCopyText"), "7");

  Press("WatchVideoButton");
  EXPECT_EQ(Events("video-start"), std::vector<std::string>{"video-start from=coins"});
  EXPECT_EQ(sp().VideosShowedToday(), 1) << "counted when it starts";
  // A second click while the video is running must not start another one.
  Click("WatchVideoButton");
  Frames(1);
  EXPECT_EQ(Count("video-start"), 1u) << "one video at a time";

  // The stored total jumps by the whole reward at once, 7 + 50 = 57, while the label catches up as
  // the coins land.
  ASSERT_TRUE(WaitFor([&] { return sp().TotalCoins() == 57; }, 3));
  EXPECT_EQ(session->platform().prefs->GetInt("TotalScore"), 57);
  // 150 frames are 2.5 s, time for all the coins to land. Checking on each frame catches a label
  // that runs ahead of the store even briefly.
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    ASSERT_LE(std::stoi(Text("CoinsText")), sp().TotalCoins()) << "a total is shown only once stored";
  }
  std::vector<std::string> coins;
  for (const std::string& e : Events("sound"))
    if (e.rfind("sound node=coin ", 0) == 0) coins.push_back(e);
  ASSERT_EQ(coins.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    char expected[40];
    // Each coin sounds 0.2 higher than the one before: 1.00 for the first, 2.80 for the tenth.
    std::snprintf(expected, sizeof expected, "sound node=coin pitch=%.2f", 1.0 + 0.2 * i);
    EXPECT_EQ(coins[size_t(i)], expected);
  }
  EXPECT_EQ(Text("CoinsText"), "57");
  EXPECT_EQ(Text("CoinsCopyText"), "57");
  EXPECT_EQ(Object("FlyingCoin"), nullptr) << "every coin is gone once landed";

  Click("CoinsButton");
  EXPECT_FALSE(Shown("CoinsPanel")) << "the coins button closes an open panel";
  EXPECT_EQ(closed, 1u);
}

}  // namespace

namespace {

// The video button says what it gives, and says so plainly when there is nothing to watch.
TEST_F(FrontEndTest, TheVideoButtonShowsItsRewardOrNoVideo) {
  struct Case {
    const char* fillRate;
    const char* label;
    const char* sprite;
  } cases[] = {{"1", "+50", "ui_button_green"}, {"0", "NO VIDEO", "ui_button_grey"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillRate);
    // Set before Boot, so each case launches the game afresh with its own fill rate.
    eng::Settings::Global().SetCommandLine("ads.fill-rate", c.fillRate);
    Boot();
    Seconds(1);  // a video has loaded by now when one can
    Press("CoinsButton");
    Frames(1);
    EXPECT_EQ(Text("WatchVideoText"), c.label);
    EXPECT_EQ(Object("WatchVideoButton")->GetComponent<eng::UiImage>()->sprite, c.sprite);
    EXPECT_EQ(Text("VideoAmountText"), "50") << "the reward, apart from the balance";
    EXPECT_EQ(Text("CoinsCopyText"), std::to_string(sp().TotalCoins()));
  }
}

}  // namespace

namespace {

// After a chest video the end screen is built under the prize: a new best's moment waits
// until the prize is claimed and then comes after the count, where it can be seen.
TEST_F(FrontEndTest, ANewBestUnderThePrizeWaitsForItToGo) {
  // With this value the first death already offers the chest, so RunAndDie returns with the chest
  // up rather than the plain end screen.
  SetRemote(R"({"SessionToShowEndGameChest": 1})");
  Boot();
  RunAndDie(3);
  Press("ChestContinueButton");
  ASSERT_TRUE(WaitFor([&] { return Count("prize") == 1; }, 4));
  // The result is already settled and traced here, with 3 as the new best; only its display is
  // held back.
  ASSERT_EQ(Events("end-screen").back(), "end-screen score=3 best=3 new-best=1");
  // Twice the time the count and burst need on an uncovered end screen, so a zero here means
  // waiting and not slowness.
  Seconds(2.5);
  EXPECT_EQ(Count("burst name=NewBestBurst"), 0u) << "nothing fires under the prize";
  EXPECT_EQ(Text("EndScoreText"), "0") << "nor counts";
  Press("ChestClaimButton");
  ASSERT_FALSE(chest().isOpen());
  // The count starts from the claim: after 0.4 s it is still going, and 0.8 s later, 1.2 s in all,
  // the score stands at 3 and the burst has fired once.
  Seconds(0.4);
  EXPECT_EQ(Count("burst name=NewBestBurst"), 0u) << "the score counts up first";
  Seconds(0.8);
  EXPECT_EQ(Text("EndScoreText"), "3");
  EXPECT_EQ(Count("burst name=NewBestBurst"), 1u);
  EXPECT_EQ(Text("EndBestText"), "3");
}

}  // namespace
