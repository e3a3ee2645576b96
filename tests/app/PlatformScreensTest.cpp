/*
 * Plays a launched session frame by frame through the video card and the leaderboard, looking at
 * which objects are active and which buttons can be pressed. Presses go through the UI checks, so
 * a covered or not yet usable button is refused, and a frame or more passes after an action before
 * its effect on the screen is read.
 */
#include <gtest/gtest.h>

#include "session/UiPress.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/LeaderboardScreen.h"
#include "game/state/GameCenterManager.h"
#include "services/LeaderboardService.h"
#include "support/SessionFixture.h"

namespace {

struct PlatformScreensTest : testing_support::SessionFixture {
  eng::TraceCapture trace;
  bool Active(const char* name) {
    eng::GameObject* o = engine().Find(name);
    return o && o->activeInHierarchy();
  }
};

TEST_F(PlatformScreensTest, TheVideoCardCoversTheGameAndClosesOnlyWhenAllowed) {
  LaunchIntoGame();
  // Waits up to 300 frames and stops as soon as a video is ready.
  for (int i = 0; i < 300 && !ZT::AdsManager::Instance()->IsRewardedAdAvailable(); ++i) Frames(1);
  // Starts as true so that false at the end proves the callback ran and reported an unfinished
  // video.
  bool viewed = true;
  ASSERT_TRUE(ZT::AdsManager::Instance()->StartRewardedAd([&](bool v) { viewed = v; }, "coins"));
  Frames(2);
  EXPECT_TRUE(Active("AdCard"));
  EXPECT_FALSE(brinewick::CheckPress(engine(), "AdCloseButton").ok()) << "not before the close delay";
  EXPECT_FALSE(brinewick::CheckPress(engine(), "PlayButton").ok()) << "the card covers the menu";
  Seconds(5.5);
  ASSERT_TRUE(brinewick::Press(engine(), "AdCloseButton"));
  Frames(2);
  EXPECT_FALSE(Active("AdCard"));
  EXPECT_FALSE(viewed) << "closed early: no reward";
  EXPECT_EQ(trace.Events("panel-close name=ad").size(), 1u);
}

TEST_F(PlatformScreensTest, LeaderboardButtonOpensTheServiceScreenWithTheBestScores) {
  eng::Settings::Global().SetCommandLine("player.name", "Ada");
  LaunchIntoGame();
  Seconds(1);
  sp().SetBestScore(12);  // reported to the score board
  Frames(4);
  Toolbox::Instance()->gameCenterManager->ShowLeaderboard();
  Frames(1);
  ASSERT_TRUE(Active("LeaderboardScreen"));
  auto* screen = engine().FindObjectOfType<LeaderboardScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->rows[0].rank->text(), "1");
  EXPECT_EQ(screen->rows[0].name->text(), "Ada");
  EXPECT_EQ(screen->rows[0].score->text(), "12");
  // One score was reported, so the second row stays hidden instead of showing an empty line.
  EXPECT_FALSE(Active("LeaderboardRow1"));
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardCloseButton"));
  Frames(1);
  EXPECT_FALSE(Active("LeaderboardScreen"));
}

}  // namespace
