/*
 * Signs in to the leaderboard service through the manager and checks which scores reach it.
 * Sign-in and reports take a few frames, so the tests step the engine before they look at the log
 * or the board. A best score set before sign-in is kept locally and does not appear on the board.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/state/GameCenterManager.h"
#include "services/LeaderboardService.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;

struct GameCenterManagerTest : SessionFixture {
  GameCenterManager& gcm() { return *Toolbox::Instance()->gameCenterManager; }
  svc::LeaderboardService& service() { return *session->platform().leaderboards; }
};

TEST_F(GameCenterManagerTest, SignsInAndReportsANewBestToConfiguredBoards) {
  eng::Settings::Global().SetCommandLine("player.name", "Tester");
  eng::LogCapture log;
  Launch();
  EXPECT_FALSE(gcm().IsAuthenticated());
  sp().SetBestScore(5);  // not signed in yet: stored, not reported
  EXPECT_EQ(sp().BestScore(), 5);
  Frames(4);
  ASSERT_TRUE(gcm().IsAuthenticated());
  EXPECT_TRUE(log.Contains("[GameCenterManager] available: True"));
  EXPECT_EQ(log.Count("GCM: Init platform"), 2) << "at creation and again by the launch";
  EXPECT_TRUE(log.Contains("GC: Sign-In Successfully"));
  EXPECT_TRUE(log.Contains("GC: Local User Details : Tester"));
  EXPECT_TRUE(service().TopEntries("bw_best_score", 10).empty());

  sp().SetBestScore(7);
  gcm().ReportScore("COINS_LEADERBOARD", 7);
  Frames(4);
  EXPECT_EQ(log.Count("GCM: Score reported to SCORE_LEADERBOARD"), 1);
  EXPECT_EQ(log.Count("GCM: Score reported to COINS_LEADERBOARD"), 1);
  auto top = service().TopEntries("bw_best_score", 10);
  // A single entry with score 7 shows that the earlier 5 was not sent late, and that the coins
  // report did not land on this board.
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].playerName, "Tester");
  EXPECT_EQ(top[0].score, 7);
}

TEST_F(GameCenterManagerTest, UnconfiguredBoardReportsNothing) {
  Launch();
  Frames(4);
  // The replaced table has no entry for the coins board used below.
  gcm()._leaderboards = {{"SCORE_LEADERBOARD", "", "bw_best_score"}};
  eng::LogCapture log;
  gcm().ReportScore("COINS_LEADERBOARD", 9);
  Frames(4);
  // rfind with position 0 can match only at the start, so this rejects lines that begin with
  // "GCM:".
  for (const auto& l : log.Lines()) EXPECT_NE(l.text.rfind("GCM:", 0), 0u) << l.text;
}

}  // namespace
