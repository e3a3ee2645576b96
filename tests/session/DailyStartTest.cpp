// The day's start: dates, the day's seed and the check that a replay starts as its day's
// run does, and the day surviving the replay file.
#include <gtest/gtest.h>

#include "replay/Daily.h"
#include "replay/ReplayFormat.h"

namespace {

TEST(DailyStart, DaysAreRealUtcDates) {
  struct Case {
    const char* text;
    bool day;
  } cases[] = {{"2027-01-02", true},  {"2028-02-29", true},  {"2027-02-29", false}, {"2027-13-01", false},
               {"2027-1-02", false},  {"1999-12-31", false}, {"2027-01-02 ", false}, {"", false},
               {"20a7-01-02", false}, {"2027/01/02", false}};
  for (const Case& c : cases) EXPECT_EQ(replay::IsDayText(c.text), c.day) << c.text;
  EXPECT_EQ(replay::DayOf(1798761600), "2027-01-01");  // midnight starts its day
  EXPECT_EQ(replay::DayOf(1798761599), "2026-12-31");
  EXPECT_EQ(replay::DayStartUnix("2027-01-01"), 1798761600);
  EXPECT_EQ(replay::DayBefore("2028-03-01"), "2028-02-29");
  EXPECT_EQ(replay::DayAfter("2026-12-31"), "2027-01-01");
  EXPECT_EQ(replay::DayOfBoard("daily-2027-01-02"), "2027-01-02");
  EXPECT_FALSE(replay::DayOfBoard("daily-2027-02-30"));
  EXPECT_FALSE(replay::DayOfBoard("score"));
  EXPECT_NE(replay::DateSeed("2027-01-02"), replay::DateSeed("2027-01-03"));
}

TEST(DailyStart, OnlyTheDaysOwnStartPasses) {
  replay::Replay r;
  r.clock.frameCount = 4321;
  r.game.charIndex = 3;
  r.game.totalCoins = 77;
  r.random = {5, 6, 7, 8};
  replay::ApplyDailyStart(r, "2027-01-02", 42);
  EXPECT_EQ(r.clock.frameCount, 4321);  // a session's own frame count stays
  EXPECT_EQ(r.game.charIndex, 3);       // and so does the player's character
  EXPECT_EQ(replay::DailyStartProblem(r, "2027-01-02", 42), "");

  auto broken = [&](auto edit) {
    replay::Replay copy = r;
    edit(copy);
    return replay::DailyStartProblem(copy, "2027-01-02", 42);
  };
  EXPECT_NE(broken([](replay::Replay& c) { c.random.x ^= 1; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.clock.time += 1e-9; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.fixedAccumulator = 0.01; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.game.prevSharkKind = 1; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.remote[0].second = 1; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.daySeed = 43; }), "");
  EXPECT_NE(broken([](replay::Replay& c) { c.day = "2027-01-03"; }), "");
  EXPECT_EQ(replay::DailyStartProblem(replay::Replay{}, "2027-01-02", 42), "not a daily run");
}

TEST(DailyStart, TheDayTravelsInTheReplayFile) {
  replay::Replay r;
  r.simulation = "sim";
  replay::ApplyDailyStart(r, "2027-01-02", 0xFEDCBA9876543210ull);
  const replay::DecodeResult back = replay::DecodeReplay(replay::EncodeReplay(r));
  ASSERT_TRUE(back.replay) << back.error;
  EXPECT_EQ(back.replay->day, "2027-01-02");
  EXPECT_EQ(back.replay->daySeed, 0xFEDCBA9876543210ull);
  EXPECT_EQ(replay::DailyStartProblem(*back.replay, "2027-01-02", 0xFEDCBA9876543210ull), "");
}

}  // namespace
