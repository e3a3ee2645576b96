// The edges of a run seen from the menus: nothing of the menu can be pressed once Play
// is pressed, and a new best is kept from the bite on, whatever happens after it.
#include <gtest/gtest.h>

#include <string>

#include "game/FrontEndTestKit.h"
#include "services/PrefsStore.h"
#include "services/SqliteLeaderboardService.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

using State = Constants::GameState;

struct RunBoundaryTest : front_end_test::FrontEndFixture {
  static int Reports(const eng::LogCapture& log) {
    int n = 0;
    for (const eng::LogLine& l : log.Lines()) n += l.text.rfind("GCM: Reporting to LB", 0) == 0;
    return n;
  }
  int64_t TopScore(const std::string& board) {
    auto top = session->platform().leaderboards->TopEntries(board, 1);
    return top.empty() ? -1 : top[0].score;
  }
};

TEST_F(RunBoundaryTest, NoMenuButtonTakesAPressOncePlayIsPressed) {
  Boot();
  const char* menu[] = {"GiftButton", "CoinsButton", "LeaderboardButton", "ShareButton", "SkinsButton",
                        "SettingsButton"};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    int shown = 0;
    for (const char* name : menu) shown += Shown(name);
    ASSERT_GE(shown, 5);
    size_t panels = Count("panel-open"), videos = Count("video-start"), shares = Count("share");
    Press("PlayButton");
    // Every frame of the menu's way out, a tap on each of its buttons.
    for (int frame = 0; frame < 20; ++frame) {
      for (const char* name : menu)
        if (eng::GameObject* o = Object(name); o && o->activeInHierarchy())
          engine().input().InjectTap(o->GetComponent<eng::RectTransform>()->screenCenter());
      Frames(1);
    }
    EXPECT_EQ(sp().gameState, State::GameRunning);
    EXPECT_EQ(Count("panel-open"), panels);
    EXPECT_EQ(Count("video-start"), videos);
    EXPECT_EQ(Count("share"), shares);
    for (const char* name : {"SettingsPanel", "CoinsPanel", "ShopPanel", "LeaderboardScreen"})
      EXPECT_FALSE(Shown(name)) << name;
    gm().Die();
    ASSERT_TRUE(WaitFor([&] { return Count("end-screen") + Count("chest-offer") >= size_t(run); }, 4));
    FinishRun();
    // Back on the menu its buttons press again.
    Press("SettingsButton");
    Seconds(0.5);
    EXPECT_TRUE(Shown("SettingsPanel"));
    Press("SettingsCloseButton");
    Seconds(0.5);
  }
}

TEST_F(RunBoundaryTest, ANewBestIsSavedAtTheBiteAndReportedOnce) {
  eng::Settings::Global().SetCommandLine("player.name", "Tester");
  Boot();
  eng::LogCapture log;
  gm().StartVornMode();
  Frames(2);
  gm().currentScore = 9;
  gm().Die();
  Frames(5);  // the board answers a few frames later
  // On disk already: a quit now (the death sequence still running) keeps it.
  EXPECT_EQ(session->platform().prefs->GetInt("BestScore"), 9);
  EXPECT_EQ(TopScore("bw_best_score"), 9);
  EXPECT_EQ(TopScore("bw_best_coins"), 9);
  const int reports = Reports(log);
  EXPECT_EQ(reports, 2) << "the score board and the coins board, once each";
  ASSERT_TRUE(WaitFor([&] { return Count("end-screen") > 0; }, 4));
  Frames(5);
  EXPECT_EQ(Reports(log), reports) << "the end screen reports nothing again";
  EXPECT_EQ(Events("end-screen").back(), "end-screen score=9 best=9 new-best=1");
  EXPECT_TRUE(Shown("NewBestLabel"));

  // Quit during the next death sequence: the relaunch has the new best.
  FinishRun();
  gm().StartVornMode();
  Frames(2);
  gm().currentScore = 12;
  gm().Die();
  Frames(1);
  LaunchIntoGame();
  EXPECT_EQ(sp().BestScore(), 12);
}

}  // namespace
