/*
 * Drives a leaderboard service that keeps its scores in a database file through sign-in, reports,
 * reads and the show request. Requests are answered from Poll, so the helpers SignIn and Report
 * issue one and then poll until the callback has filled a local optional. Options points every
 * service at a file in the test's own temp folder, so tests share no scores, while two services in
 * one test can open the same board.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/SqliteLeaderboardService.h"

namespace {

namespace fs = std::filesystem;

struct SignInResult {
  bool success;
  std::string error;
};

class SqliteLeaderboardServiceTest : public ::testing::Test {
 protected:

  // The latency is the number of the Poll call that brings the answer. The helpers poll at most
  // ten times, so a test that uses them needs a latency of ten or less.
  svc::SqliteLeaderboardOptions Options(int latency = 1) const {
    return {dir_ / svc::SqliteLeaderboardOptions::kFileName, "Ann", latency};
  }

  // Signs in and polls until the answer arrives.
  static SignInResult SignIn(svc::SqliteLeaderboardService& service) {
    std::optional<SignInResult> result;
    service.Authenticate([&](bool ok, const std::string& error) { result = {ok, error}; });
    for (int i = 0; i < 10 && !result; ++i) service.Poll();
    return result.value_or(SignInResult{false, "no answer"});
  }

  // The result has three states: true or false is the service's answer, and empty means none came.
  // An empty optional equals neither bool, so comparing with false also fails when the service
  // stays silent.
  static std::optional<bool> Report(svc::SqliteLeaderboardService& service, const std::string& id,
                                    std::int64_t score) {
    std::optional<bool> stored;
    service.ReportScore(id, score, [&](bool ok) { stored = ok; });
    for (int i = 0; i < 10 && !stored; ++i) service.Poll();
    return stored;
  }

  // Members are built in this order, and dir_ reads folder_, so folder_ has to come first.
  testing_support::TempFolder folder_{"lbsvc"};
  fs::path dir_ = folder_.path();
};

TEST_F(SqliteLeaderboardServiceTest, SignInAnswersOnTheConfiguredPollNeverInsideTheCall) {
  for (int latency : {1, 3}) {
    SCOPED_TRACE(latency);
    svc::SqliteLeaderboardService service(Options(latency));
    int answers = 0;
    service.Authenticate([&](bool ok, const std::string& error) {
      ++answers;
      EXPECT_TRUE(ok);
      EXPECT_EQ(error, "");
    });
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_EQ(service.UserName(), "");
    // With latency 3 this polls twice and the third poll below must answer; with latency 1 the
    // loop does not run.
    for (int poll = 1; poll < latency; ++poll) service.Poll();
    EXPECT_EQ(answers, 0);
    service.Poll();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(service.IsAuthenticated());
    EXPECT_EQ(service.UserName(), "Ann");
    // One more poll shows that an answer is delivered once and not repeated.
    service.Poll();
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(SqliteLeaderboardServiceTest, WithoutAConfiguredNameTheLoginNameSignsIn) {
  svc::SqliteLeaderboardOptions options = Options();
  // A name made only of spaces has to count as no name at all.
  options.playerName = "   ";
  svc::SqliteLeaderboardService service(options);
  ASSERT_TRUE(SignIn(service).success);
  EXPECT_FALSE(service.UserName().empty());
  EXPECT_NE(service.UserName(), "   ");
}

TEST_F(SqliteLeaderboardServiceTest, SignInFailsWithAReasonWhenTheDatabaseCannotOpen) {
  // A regular file stands where a parent folder is needed, so the open fails whatever rights the
  // user running the test has. The temporary stream closes at the end of the statement, so the
  // file exists before the service starts.
  std::ofstream(dir_ / "blocker") << "a file where the data folder should be";
  svc::SqliteLeaderboardService service({dir_ / "blocker" / "leaderboards.sqlite", "Ann", 1});
  eng::LogCapture log;
  const SignInResult result = SignIn(service);
  EXPECT_FALSE(result.success);
  EXPECT_NE(result.error.find("cannot open"), std::string::npos) << result.error;
  EXPECT_FALSE(service.IsAuthenticated());
  EXPECT_EQ(service.UserName(), "");
  // After a failed sign-in a report is still answered, with false, and does not leave the caller
  // waiting.
  EXPECT_EQ(Report(service, "SCORE", 5), false);
  EXPECT_TRUE(service.TopEntries("SCORE", 10).empty());
}

TEST_F(SqliteLeaderboardServiceTest, ReportsAreStoredOnlyWhenSignedInAndKeepTheBest) {
  svc::SqliteLeaderboardService service(Options());
  EXPECT_EQ(Report(service, "SCORE_LEADERBOARD", 30), false);
  ASSERT_TRUE(SignIn(service).success);
  EXPECT_TRUE(service.TopEntries("SCORE_LEADERBOARD", 10).empty());

  EXPECT_EQ(Report(service, "SCORE_LEADERBOARD", 12), true);
  // A score below the best is answered with true as well: 8 after 12 succeeds, yet the board keeps
  // 12.
  EXPECT_EQ(Report(service, "SCORE_LEADERBOARD", 8), true);
  // The same score on a second board must not add a row to the first, which is why one entry is
  // expected below.
  EXPECT_EQ(Report(service, "COINS_LEADERBOARD", 12), true);
  const auto top = service.TopEntries("SCORE_LEADERBOARD", 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].rank, 1);
  EXPECT_EQ(top[0].playerName, "Ann");
  EXPECT_EQ(top[0].score, 12);
}

TEST_F(SqliteLeaderboardServiceTest, EmptyBoardIsRefusedWithOneLine) {
  svc::SqliteLeaderboardService service(Options());
  ASSERT_TRUE(SignIn(service).success);
  eng::LogCapture log;
  EXPECT_EQ(Report(service, "", 5), false);
  EXPECT_TRUE(service.TopEntries("", 5).empty());
  ASSERT_EQ(log.Lines().size(), 2u);  // one for each refusal
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
}

TEST_F(SqliteLeaderboardServiceTest, ScoresOutliveTheServiceAndOtherPlayersShareTheBoard) {
  {
    // The inner scope destroys this service before the next one opens the file, so the 20 read
    // later can only have come from disk.
    svc::SqliteLeaderboardService ann(Options());
    ASSERT_TRUE(SignIn(ann).success);
    ASSERT_EQ(Report(ann, "SCORE", 20), true);
  }
  svc::SqliteLeaderboardService bob({dir_ / svc::SqliteLeaderboardOptions::kFileName, "Bob", 1});
  ASSERT_TRUE(SignIn(bob).success);
  ASSERT_EQ(Report(bob, "SCORE", 25), true);
  const auto top = bob.TopEntries("SCORE", 10);
  ASSERT_EQ(top.size(), 2u);
  // Higher scores come first and ranks count from 1: 25 puts Bob at rank 1 and 20 puts Ann at rank
  // 2.
  EXPECT_EQ(top[0].playerName, "Bob");
  EXPECT_EQ(top[1].playerName, "Ann");
  EXPECT_EQ(top[1].rank, 2);
}

TEST_F(SqliteLeaderboardServiceTest, RequestsMadeInACallbackWaitForALaterPoll) {
  svc::SqliteLeaderboardService service(Options());
  std::optional<bool> stored;
  // This callback runs inside Poll. The report it makes has latency 1, but must not be answered by
  // the poll that is still running; the second poll below delivers it.
  service.Authenticate([&](bool ok, const std::string&) {
    if (ok) service.ReportScore("SCORE", 3, [&](bool s) { stored = s; });
  });
  service.Poll();
  EXPECT_TRUE(service.IsAuthenticated());
  EXPECT_FALSE(stored.has_value());
  service.Poll();
  EXPECT_EQ(stored, true);
}

TEST_F(SqliteLeaderboardServiceTest, SignInAgainAndCallbacklessRequestsAreHarmless) {
  svc::SqliteLeaderboardService service(Options());
  service.Authenticate(nullptr);
  // Made before the sign-in has been answered, so both requests are pending when Poll runs and
  // neither has a callback to call.
  service.ReportScore("SCORE", 1, nullptr);
  service.Poll();
  EXPECT_TRUE(service.IsAuthenticated());
  EXPECT_TRUE(SignIn(service).success);
}

TEST_F(SqliteLeaderboardServiceTest, ShowRequestIsTakenOnceAndFlagsAreKept) {
  svc::SqliteLeaderboardService service(Options());
  EXPECT_FALSE(service.TakeShowRequest());
  service.ShowLeaderboard();
  // Two requests before a take collapse into one, so the second take finds nothing.
  service.ShowLeaderboard();
  EXPECT_TRUE(service.TakeShowRequest());
  EXPECT_FALSE(service.TakeShowRequest());

  EXPECT_FALSE(service.IsActive());
  service.Activate();
  EXPECT_TRUE(service.IsActive());
  service.SetDebugLog(true);
  eng::LogCapture log;
  ASSERT_TRUE(SignIn(service).success);
  EXPECT_TRUE(log.Contains("Leaderboards: signed in as Ann"));
  service.SetDebugLog(false);
  // Drops the sign-in lines, so the emptiness check below covers only the report made with debug
  // logging off.
  log.Clear();
  ASSERT_EQ(Report(service, "SCORE", 2), true);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
