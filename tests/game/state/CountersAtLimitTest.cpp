/*
 * Pushes saved counters, coins and timer stamps to the ends of the int range and checks that they
 * stop there instead of wrapping. The saturating add and subtract are tested alone first. The
 * fixture's tests then reach the limits through play or by writing values to the preference store,
 * launch again so that the game reads them back, and run the operations that would pass the limit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Saturating.h"
#include "game/FrontEndTestKit.h"
#include "game/gameplay/CoinController.h"
#include "game/state/TimeManager.h"
#include "services/PrefsStore.h"

namespace {

using front_end_test::FrontEndFixture;

struct CountersAtLimitTest : FrontEndFixture {
  svc::PrefsStore& store() { return *session->platform().prefs; }
  // An edited store: the value is written before the next launch reads it.
  void Edit(const char* key, int value) {
    store().SetInt(key, value);
    ASSERT_TRUE(store().Save());
  }
};

TEST(SaturatingAdd, StopsAtBothEnds) {
  struct Case {
    int a, b, sum;
  } cases[] = {{INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 1, INT_MAX}, {INT_MIN, -1, INT_MIN},
               {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, -1},
               {5, -7, -2}};
  for (const Case& c : cases) EXPECT_EQ(eng::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(eng::SaturatingSub(INT_MIN, 1), INT_MIN);
  EXPECT_EQ(eng::SaturatingSub(INT_MAX, -1), INT_MAX);
  // The true result, 2147483648, is one more than an int holds. Negating INT_MIN and adding would
  // itself overflow, so subtraction needs its own care.
  EXPECT_EQ(eng::SaturatingSub(0, INT_MIN), INT_MAX);
}

TEST_F(CountersAtLimitTest, ARemoteVideoRewardAndTheNextCoinStopAtTheLimit) {
  SetRemote(R"({"CoinsForVideo": 2147483647})");
  Boot();
  ASSERT_EQ(sp().CoinsForVideo(), INT_MAX);
  sp().SetTotalCoins(1);
  // The first video adds the limit to 1 coin, and the second adds it to a total already at the
  // limit.
  for (int video = 0; video < 2; ++video) {
    Seconds(1);  // the next video loads
    Press("CoinsButton");
    size_t started = Count("video-start");
    Press("WatchVideoButton");
    ASSERT_EQ(Count("video-start"), started + 1);
    ASSERT_TRUE(WaitFor([&] { return Count("coins") > 0 && Events("coins").back() == "coins total=2147483647"; }, 5))
        << "video " << video;
    EXPECT_EQ(sp().TotalCoins(), INT_MAX);
    Seconds(2);
    Press("CoinsCloseButton");
  }
  Seconds(1);

  gm().StartVornMode();
  Frames(2);
  gm().CoinCatchedNotif(engine().FindObjectOfType<CoinController>(), "Player");
  EXPECT_EQ(sp().TotalCoins(), INT_MAX);
  Launch();
  EXPECT_EQ(store().GetInt("TotalScore"), INT_MAX) << "the saved total is the limit, not a negative";
  EXPECT_EQ(Events("coins").back(), "coins total=2147483647");
}

TEST_F(CountersAtLimitTest, EditedCountersStayAtTheLimitThroughALaunchAndARun) {
  Boot();
  Edit("GamesPlayed", INT_MAX);
  Edit("SessionCounter", INT_MAX);
  Edit("VideosShowedToday", INT_MAX);
  // The stored day is today's, so the edited video count is taken as today's.
  Edit("LastDayVideoShowed", svc::DeviceClock::LocalDayOfMonth());
  Edit((sp().chars[1].name + "Videos").c_str(), INT_MIN);
  Boot();
  EXPECT_EQ(sp().SessionCounter(), INT_MAX) << "the launch counts its session";
  gm().StartVornMode();
  Frames(2);
  EXPECT_EQ(sp().GamesPlayed(), INT_MAX);
  sp().IncreaseTodayVideosCounter();
  EXPECT_EQ(sp().VideosShowedToday(), INT_MAX);
  EXPECT_FALSE(sp().CanShowVideoToday());
  sp().VideoViewedForChar(1);
  EXPECT_EQ(store().GetInt(sp().chars[1].name + "Videos"), INT_MIN) << "a remainder does not wrap upwards";
}

TEST_F(CountersAtLimitTest, TimerStampsSaturateWhenShifted) {
  Boot();
  ZT::TimeManager& tm = *ZT::TimeManager::Instance();
  ASSERT_TRUE(tm.IsReady());
  store().SetInt(ZT::TimeManager::GetKeyForDeviceTimeStamp("Gift"), INT_MAX - 5);
  tm.ShiftTimestampForKey(100, "Gift");
  // INT_MAX - 5 + 100 is 95 too many, so the stamp stops at INT_MAX.
  EXPECT_EQ(store().GetInt(ZT::TimeManager::GetKeyForDeviceTimeStamp("Gift")), INT_MAX);
  store().SetInt(ZT::TimeManager::GetKeyForDeviceTimeStamp("Gift"), INT_MIN + 5);
  EXPECT_EQ(tm.ElapsedTimeForKey("Gift"), INT_MAX) << "a stamp from the far past reads as long ago";
  // The elapsed time above is INT_MAX, so nothing is left of an interval of the same length:
  // INT_MAX - INT_MAX = 0.
  EXPECT_EQ(tm.FireTimeWithTimeInterval(INT_MAX, "Gift"), 0);
}

}  // namespace
