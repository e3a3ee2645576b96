/*
 * Drives the gift chest through the real front end and reads the outcome from the event trace, the
 * log, the saved state and the objects on screen. Two ways lead to a prize: a chest offered after
 * a run, which holds back the end screen until it is dealt with, and a gift on a four-hour timer
 * opened from the menu. Both end in one claim, which pays out and closes the chest; claiming the
 * timed gift also restarts the timer. Remote values are set before the boot that is to use them,
 * and most checks compare counts taken before and after a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/FrontEndTestKit.h"
#include "engine/core/Log.h"
#include "game/gameplay/Constants.h"
#include "game/state/TimeManager.h"
#include "services/DeviceClock.h"
#include "services/NotificationService.h"

namespace {

using front_end_test::FrontEndFixture;
constexpr std::string_view kGiftKey = Constants::kTMLocalFreeGiftKey;

struct GiftChestTest : FrontEndFixture {
  ZT::TimeManager& tm() { return *ZT::TimeManager::Instance(); }
  // Opens the characters still closed in the chest, so that a draw landing on the character slot
  // has nobody left to give and must pay coins.
  void OwnAllChestChars() {
    for (int i : sp().GetChestClosedCharIndexes()) sp().OpenChar(sp().chars[size_t(i)].name);
  }
  // The gift timer as if never started: ready at once.
  void MakeGiftReady() {
    // Removing the key alone leaves the menu showing its old state; the controller has to look at
    // the timer again, and a frame has to pass for the change to show.
    tm().RemoveKey(kGiftKey);
    ui().CheckFreeGift();
    Frames(1);
  }
  // Gives the delays in seconds from the device clock, earliest first, so that index 0 is the next
  // reminder due. Chest reminders are told from the others by their text alone, which must be one
  // of kChestPhrases.
  std::vector<int64_t> ReminderDelays(bool chestOnly) {
    std::vector<int64_t> out;
    int64_t now = svc::DeviceClock::UnixNow();
    for (auto& n : session->platform().notifications->Scheduled()) {
      bool chest = std::find(Constants::kChestPhrases.begin(), Constants::kChestPhrases.end(), n.notification.text) !=
                   Constants::kChestPhrases.end();
      if (chest || !chestOnly) out.push_back(n.notification.fireTime - now);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(GiftTimeText, HoursMinutesSecondsPaddedToTwoDigits) {
  // Negative time reads as zero, and hours are padded but not capped: 35999 is 9 hours, 59 minutes
  // and 59 seconds, while 360000 / 3600 gives 100 hours and three digits.
  const std::pair<int, const char*> cases[] = {
      {-5, "00:00:00"}, {0, "00:00:00"}, {59, "00:00:59"}, {35999, "09:59:59"}, {36000, "10:00:00"},
      {360000, "100:00:00"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(StartUIController::TimeText(seconds), text) << seconds;
}

TEST_F(GiftChestTest, TheAfterRunChestComesEveryNthRunSinceLaunch) {
  struct Case {
    const char* remote;
    int runs;
    std::vector<int> offeredAfter;
  };
  // With no remote value the chest comes every third run, so six runs offer it after 3 and 6. A
  // value of 1 offers it after each run, and 0 turns it off instead of dividing by it.
  const Case cases[] = {
      {"{}", 6, {3, 6}},
      {R"({"SessionToShowEndGameChest": 1})", 3, {1, 2, 3}},
      {R"({"SessionToShowEndGameChest": 0})", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    SetRemote(c.remote);
    Boot();
    std::vector<int> offered;
    for (int run = 1; run <= c.runs; ++run) {
      // Both counts are taken before the run, so earlier runs do not matter and only what this
      // death adds is compared.
      size_t offers = Count("chest-offer"), ends = Count("end-screen");
      RunAndDie();
      if (Count("chest-offer") > offers) {
        offered.push_back(run);
        // Half a second gives an end screen that ignores the gate time to appear and be caught.
        Seconds(0.5);
        EXPECT_EQ(Count("end-screen"), ends) << "the end screen waits for the chest";
        EXPECT_FALSE(sp().canContinueShowEndGameScreen);
      }
      FinishRun();
      EXPECT_EQ(Count("end-screen"), ends + 1);
    }
    EXPECT_EQ(offered, c.offeredAfter);
  }
}

TEST_F(GiftChestTest, WithoutAVideoToOfferTheEndScreenFollowsAtOnce) {
  struct Case {
    const char* fillRate;
    const char* remote;
  };
  const Case cases[] = {
      {"0", R"({"SessionToShowEndGameChest": 1})"},                       // no video loads
      {"1", R"({"SessionToShowEndGameChest": 1, "MaxVideosPerDay": 0})"},  // today's allowance used up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    eng::Settings::Global().SetCommandLine("ads.fill-rate", c.fillRate);
    SetRemote(c.remote);
    Boot();
    // The capture has to exist before the death, since the line it looks for is logged as the run
    // ends.
    eng::LogCapture log;
    size_t ends = Count("end-screen");
    RunAndDie();
    EXPECT_EQ(Count("chest-offer"), 0u);
    EXPECT_EQ(Count("end-screen"), ends + 1);
    EXPECT_TRUE(log.Contains("Chest: No video to offer after the run"));
    EXPECT_FALSE(chest().isOpen());
  }
}

TEST_F(GiftChestTest, AVideoEndingWhileTheRunWaitsBuildsTheEndScreenBehindThePrize) {
  SetRemote(R"({"SessionToShowEndGameChest": 1})");
  Boot();
  RunAndDie();
  EXPECT_EQ(Events("chest-mode").back(), "chest-mode value=after-run");
  EXPECT_FALSE(Shown("ChestCloseButton")) << "closing waits a moment after a run";
  Press("ChestContinueButton");
  EXPECT_EQ(Events("video-start"), std::vector<std::string>{"video-start from=chest"});
  ASSERT_TRUE(WaitFor([&] { return Count("video-end") == 1; }, 3));
  Frames(2);
  EXPECT_EQ(Count("end-screen"), 1u) << "the finished video reopened the gate";
  EXPECT_TRUE(chest().isOpen());
  ASSERT_TRUE(WaitFor([&] { return Count("prize") == 1; }, 2));
  EXPECT_EQ(sp().VideosShowedToday(), 1);

  Seconds(2.5);
  Click("ChestCloseButton");
  Click("ChestBackground");
  EXPECT_TRUE(chest().isOpen()) << "a drawn prize must be claimed";
  // Read after the refused clicks and before the claim, so that a rise in coins can come only from
  // the claim. The draw is left to chance here: a character prize raises the badge flag and not
  // the total, hence the either-or below.
  int coins = sp().TotalCoins();
  Press("ChestClaimButton");
  EXPECT_FALSE(chest().isOpen());
  EXPECT_EQ(Count("gift-claimed"), 1u);
  EXPECT_TRUE(sp().TotalCoins() > coins || sp().MustShowKlichnikForChar());
  Click("ChestClaimButton");
  Frames(1);
  EXPECT_EQ(Count("gift-claimed"), 1u) << "one prize, one claim";
}

TEST_F(GiftChestTest, TheGiftIsReadyOnFirstLaunchOnceTimeIsTrusted) {
  Boot(false);
  EXPECT_TRUE(tm().IsReady());
  EXPECT_EQ(tm().FireTimeWithTimeInterval(14400, kGiftKey), 0) << "a timer never started has nothing left";
  EXPECT_TRUE(ui().giftReady());
  EXPECT_EQ(Count("gift-ready"), 1u);
  EXPECT_TRUE(Object("GiftReady")->activeSelf());
  EXPECT_FALSE(Object("GiftWait")->activeSelf());
}

TEST_F(GiftChestTest, EveryClaimRestartsTheTimerAndTheCharacterSlotNeedsAChestCharacter) {
  // The list holds a character slot, -1, and one coin prize. With the chest characters all owned,
  // each draw must come out as 40 coins, whichever slot it lands on.
  SetRemote(R"({"GiftValues": "[-1, 40]"})");
  Boot();
  OwnAllChestChars();
  // The timers read the wall clock: a second ticking by mid-test is not what is tested.
  svc::DeviceClock::HoldAt(std::time(nullptr));
  // The held clock is shared by the whole process. Releasing it in a destructor also covers an
  // early exit from a failed assertion, which would otherwise leave later tests with a stopped
  // clock.
  struct Release {
    ~Release() { svc::DeviceClock::Release(); }
  } release;
  for (int claim = 1; claim <= 3; ++claim) {
    SCOPED_TRACE(claim);
    MakeGiftReady();
    int coins = sp().TotalCoins();
    Press("GiftButton");
    EXPECT_EQ(Events("chest-mode").back(), "chest-mode value=available");
    OpenChestToPrize();
    EXPECT_EQ(Events("prize").back(), "prize kind=coins value=40");
    Press("ChestClaimButton");
    EXPECT_EQ(sp().TotalCoins(), coins + 40);
    EXPECT_FALSE(ui().giftReady());
    // An exact 14400 can be asked for only because the clock is held; otherwise a second could
    // pass between the claim and this line.
    EXPECT_EQ(tm().FireTimeWithTimeInterval(14400, kGiftKey), 14400);
  }
  EXPECT_TRUE(sp().NotificationsAsked());
  Frames(1);
  EXPECT_EQ(Text("GiftTimeText"), "04:00:00");
  EXPECT_TRUE(Shown("GiftWait"));

  Press("GiftButton");
  EXPECT_EQ(Events("chest-mode").back(), "chest-mode value=timer");
  EXPECT_TRUE(Shown("ChestContinueButton")) << "a video opens the chest early";
  EXPECT_FALSE(Shown("ChestNoVideoButton"));
  // The countdown moves with the frames even though the clock was held: a little over one second
  // takes 14400 down to 14399, shown as 03:59:59.
  Seconds(1.1);
  EXPECT_EQ(Text("TimerText"), "03:59:59");
  Press("ChestCloseButton");
  EXPECT_FALSE(chest().isOpen());
}

TEST_F(GiftChestTest, AKillRightAfterAClaimLosesNothing) {
  for (bool charPrize : {false, true}) {
    SCOPED_TRACE(charPrize ? "character" : "coins");
    if (charPrize) {  // a fresh install, chest characters still to be won
      session.reset();
      std::filesystem::remove_all(dataDir);
      dataDir = testing_support::FreshTempDir("session");
    }
    SetRemote(R"({"GiftValues": "[-1, 40]"})");
    Boot();
    if (!charPrize) OwnAllChestChars();
    int coins = sp().TotalCoins();
    // The draw may give either kind, so a prize of the wrong kind is claimed and the gift made
    // ready again, up to 20 times. The coins are read anew after each such claim, which keeps the
    // baseline just before the claim under test.
    for (int tries = 0; tries < 20; ++tries) {
      MakeGiftReady();
      Press("GiftButton");
      OpenChestToPrize();
      if ((chest().currentGift() < 0) == charPrize) break;
      Press("ChestClaimButton");
      coins = sp().TotalCoins();
    }
    ASSERT_EQ(chest().currentGift() < 0, charPrize);
    std::string won = charPrize ? sp().chars[size_t(chest().currentCharGiftIndex())].name : "";
    Press("ChestClaimButton");

    // The folder is copied while the session is still running, so whatever a normal exit would
    // write is not in the copy. The new launch then sees only what the claim itself had put on
    // disk.
    std::string original = dataDir;
    dataDir = testing_support::FreshTempDir("killed");
    std::filesystem::copy(original, dataDir, std::filesystem::copy_options::recursive |
                                                 std::filesystem::copy_options::overwrite_existing);
    Launch();
    Frames(2);
    std::filesystem::remove_all(original);
    EXPECT_EQ(sp().TotalCoins(), charPrize ? coins : coins + 40);
    if (charPrize) {
      EXPECT_TRUE(sp().IfCharOpened(won));
      EXPECT_TRUE(sp().MustShowKlichnikForChar());
    }
    // The 400 seconds of slack cover the real time taken by the relaunch; a timer that was lost
    // would give 0.
    EXPECT_GT(tm().FireTimeWithTimeInterval(14400, kGiftKey), 14000) << "the restarted timer survived";
    EXPECT_TRUE(sp().NotificationsAsked());
  }
}

TEST_F(GiftChestTest, PausingSchedulesTwoChestRemindersOnlyWhileTheGiftCountsDown) {
  Boot();
  ASSERT_TRUE(ui().giftReady());
  engine().SetApplicationPaused(true);
  EXPECT_EQ(ReminderDelays(false).size(), 4u) << "the return reminders only";
  engine().SetApplicationPaused(false);
  EXPECT_TRUE(ReminderDelays(false).empty());

  Press("GiftButton");
  OpenChestToPrize();
  Press("ChestClaimButton");
  Seconds(1);
  engine().SetApplicationPaused(true);
  EXPECT_EQ(ReminderDelays(false).size(), 6u);
  std::vector<int64_t> chest = ReminderDelays(true);
  ASSERT_EQ(chest.size(), 2u);
  // One second of the 14400 has passed before the pause, so the first reminder is due in 14399
  // seconds and the second a full interval later, at 28799. The tolerance of 2 absorbs clock ticks
  // in between.
  EXPECT_NEAR(chest[0], 14399, 2);
  EXPECT_NEAR(chest[1], 14399 + 14400, 2);
  engine().SetApplicationPaused(false);
}

}  // namespace
