#include "session/RunReport.h"

#include <gtest/gtest.h>

#include "session/TraceEvent.h"
#include "engine/core/Trace.h"
#include "services/PrefsStore.h"
#include "support/SessionFixture.h"

namespace {

TEST(TraceEvent, SplitsTimeWordAndFields) {
  auto e = brinewick::ParseTraceEvent("3.517 coin gate=up amount=2 score=1 total=41");
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(e->time, 3.517);
  EXPECT_EQ(e->word, "coin");
  EXPECT_EQ(e->Get("gate"), "up");
  EXPECT_EQ(e->GetInt("amount"), 2);
  EXPECT_EQ(e->GetInt("missing", -7), -7);
  EXPECT_EQ(e->GetInt("gate", -7), -7);

  auto text = brinewick::ParseTraceEvent("1.000 notification-scheduled in=60 text=Come back soon");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Get("text"), "Come back soon");
  EXPECT_FALSE(brinewick::ParseTraceEvent("garbage"));
  EXPECT_FALSE(brinewick::ParseTraceEvent("x.1 tap"));
}

class RunReportTest : public testing_support::SessionFixture {};

TEST_F(RunReportTest, FollowsRunsThroughTheTraceAndReadsTotalsFromTheStore) {
  brinewick::RunReport report;
  for (const char* line : {
           "1.000 run-start n=1 char=0",
           "1.500 spawn lane=3 kind=0 side=1 move=2.5",
           "2.000 coin gate=up amount=1 score=1 total=1",
           "2.100 spawn lane=4 kind=0 side=0 move=2.5",
           "3.250 death score=1",
           "3.300 spawn lane=1 kind=0 side=0 move=2.5",  // after the death: not the run's
           "4.000 end-screen score=1 best=1 new-best=1",
           "5.000 run-start n=2 char=4",
           "5.500 coin gate=up amount=2 score=2 total=3",
       })
    report.OnTraceLine(line);
  Launch();
  Frames(2);
  session->platform().prefs->SetInt("TotalScore", 3);
  nlohmann::json j = report.ToJson(*session->platform().prefs, 6.0);

  ASSERT_EQ(j["runs"].size(), 2u);
  const auto& first = j["runs"][0];
  EXPECT_EQ(first["n"], 1);
  EXPECT_EQ(first["score"], 1);
  EXPECT_DOUBLE_EQ(first["duration"].get<double>(), 2.25);
  EXPECT_EQ(first["sharks"], 2);
  EXPECT_EQ(first["coins"], 1);
  EXPECT_EQ(first["finished"], true);
  const auto& second = j["runs"][1];
  EXPECT_EQ(second["char"], "4");
  EXPECT_EQ(second["coins"], 1);
  EXPECT_EQ(second["coinsEarned"], 2);
  EXPECT_DOUBLE_EQ(second["duration"].get<double>(), 1.0) << "a run still going ends with the session";
  EXPECT_EQ(second["finished"], false);
  EXPECT_EQ(j["finishedRuns"], 1);
  EXPECT_EQ(j["totals"]["TotalCoins"], 3);
  EXPECT_EQ(j["totals"]["SessionCounter"], 1);
  EXPECT_EQ(j["totals"]["GamesPlayed"], 0);
}

TEST(RunReport, ListensOnlyWhileItLives) {
  auto report = std::make_unique<brinewick::RunReport>();
  eng::Trace::Emit("run-start").Add("n", 1).Add("char", 0);
  EXPECT_EQ(report->runs().size(), 1u);
  report.reset();
  eng::Trace::Emit("run-start").Add("n", 2).Add("char", 0);  // no listener left to call
  EXPECT_FALSE(eng::Trace::Enabled());
}

}  // namespace
