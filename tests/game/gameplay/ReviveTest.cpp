/*
 * Plays the revive offer through the booted front end: the popup opens, a circle drains, and the
 * player pays coins, watches a video, declines or lets the time run out. Tests press the scene's
 * own buttons and read the outcome from the settings, the circle's fill and the logged events. The
 * fixture keeps a running count of closings, so each closed offer has to be confirmed by one
 * ExpectOutcome call before the next is confirmed.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/FrontEndTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/ReviveController.h"
#include "game/presentation/AdsManager.h"
#include "services/BuiltinAdProvider.h"

namespace {

using front_end_test::FrontEndFixture;

struct ReviveTest : FrontEndFixture {
  // Whatever scene element offers a revive does it by activating the popup.
  ReviveController& Open() {
    Object("RevivePopup")->SetActive(true);
    return *Object("RevivePopup")->GetComponent<ReviveController>();
  }
  float Fill() { return Object("ReviveCircle")->GetComponent<eng::UiImage>()->fillAmount(); }
  bool IsUp() { return Shown("RevivePopup"); }
  bool DeclineUsable() { return Object("ReviveNoThanksButton")->GetComponent<eng::UiButton>()->interactable(); }
  // The cast is unchecked: it relies on the session running with the built-in ad provider.
  svc::BuiltinAdProvider& Ads() { return static_cast<svc::BuiltinAdProvider&>(*session->platform().ads); }
  bool VideoReady() { return ZT::AdsManager::Instance()->IsRewardedAdAvailable(); }
  // The popup closed with this outcome; the back counter it shows is put away again.
  void ExpectOutcome(bool revived) {
    // Both outcomes set canContinueAfterRevive; only reviveSuccessful and the back counter tell a
    // revive from a refusal.
    EXPECT_FALSE(IsUp());
    EXPECT_TRUE(sp().canContinueAfterRevive);
    EXPECT_EQ(sp().reviveSuccessful, revived);
    EXPECT_EQ(Shown("BackCounter"), revived);
    Object("BackCounter")->SetActive(false);
    // Pre-increment makes the expected total one higher on each call, so a popup that logged its
    // closing twice, or not at all, fails here.
    EXPECT_EQ(Closes(), ++closes);
  }
  size_t Closes() {
    size_t n = 0;
    // Compares the whole event text, so the closing of another panel, such as the coins panel, is
    // not counted.
    for (const std::string& e : Events("panel-close")) n += e == "panel-close name=revive";
    return n;
  }
  size_t closes = 0;
  // Frames until the circle moves again, at most a second.
  bool Drains() {
    float before = Fill();
    return WaitFor([&] { return Fill() < before; }, 1);
  }
};

TEST_F(ReviveTest, UntouchedTheCountdownEndsOnItsHundredthTickAndDeclineComesAtThreeSeconds) {
  Boot();
  // The second opening must start from a full circle and a disabled decline button again, with
  // nothing left over from the first.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Open();
    EXPECT_EQ(Events("panel-open").back(), "panel-open name=revive");
    EXPECT_FLOAT_EQ(Fill(), 0.99f) << "the first tick runs at once";
    EXPECT_FALSE(DeclineUsable());
    EXPECT_FALSE(Shown("ReviveNoThanksText"));
    EXPECT_EQ(Text("ReviveCoinsText"), "100");

    // Counting starts at 1 because the tick that brought the circle to 0.99 ran on opening.
    int ticks = 1, frames = 0, declineAt = -1;
    float last = Fill(), lastOpen = Fill();
    // The limit of 400 frames, about 6.7 s, ends the loop if the popup never closes.
    while (IsUp() && frames < 400) {
      Frames(1);
      ++frames;
      if (declineAt < 0 && DeclineUsable()) declineAt = frames;
      if (Fill() != last) ++ticks;
      last = Fill();
      // Read only while the popup is up, so it keeps the fill of the last tick before the closing
      // one.
      if (IsUp()) lastOpen = Fill();
    }
    EXPECT_EQ(ticks, 100);
    EXPECT_NEAR(lastOpen, 0.01f, 1e-4f) << "the 99th tick leaves the offer standing";
    // The first of the 100 ticks costs no time, which leaves 99 intervals of 0.05 s, or 4.95 s.
    // The tolerance is one and a half frames.
    EXPECT_NEAR(frames / 60.0, 4.95, 1.5 / 60);
    EXPECT_NEAR(declineAt / 60.0, 3.0, 1.5 / 60);
    ExpectOutcome(false);
  }
}

TEST_F(ReviveTest, CoinsPayOnlyTheWholePriceAndTheTotalNeverGoesBelowZero) {
  Boot();
  sp().SetTotalCoins(100);
  Open();
  eng::LogCapture log;
  Press("ReviveCoinsButton");
  EXPECT_EQ(sp().TotalCoins(), 0);
  EXPECT_TRUE(log.Contains("SM: Saving settings"));
  ExpectOutcome(true);

  // One coin short: the coins panel comes up over the popup and the circle waits.
  sp().SetTotalCoins(99);
  ReviveController& rc = Open();
  Frames(30);
  Press("ReviveCoinsButton");
  EXPECT_TRUE(Shown("CoinsPanel"));
  EXPECT_EQ(sp().TotalCoins(), 99);
  EXPECT_EQ(rc.waiting(), ReviveController::Waiting::CoinsPanel);
  float paused = Fill();
  Seconds(1);
  EXPECT_EQ(Fill(), paused);
  rc.SpendCoinsToReviveAndClose();  // asked to pay without the price: nothing is taken
  EXPECT_EQ(sp().TotalCoins(), 99);
  EXPECT_TRUE(IsUp());

  Press("CoinsCloseButton");
  EXPECT_TRUE(IsUp());
  EXPECT_TRUE(Drains()) << "the countdown goes on from where it stopped";
  // 0.1 of the circle is ten ticks, about half a second, so the time spent in the coins panel
  // cannot have been charged to the offer.
  EXPECT_GT(Fill(), paused - 0.1f);

  // Short again, but a video in the coins panel earns the rest: closing it pays.
  Press("ReviveCoinsButton");
  ASSERT_TRUE(WaitFor([&] { return VideoReady(); }, 2));
  Press("WatchVideoButton");
  // The video adds 50 coins to the 99; closing the panel then takes the price of 100 and leaves
  // 49.
  ASSERT_TRUE(WaitFor([&] { return sp().TotalCoins() == 149; }, 3));
  Press("CoinsCloseButton");
  EXPECT_EQ(sp().TotalCoins(), 49);
  ExpectOutcome(true);
}

TEST_F(ReviveTest, AVideoHoldsTheCountdownAndOnlyAViewedOneRevives) {
  Boot();
  ReviveController& rc = Open();
  ASSERT_TRUE(WaitFor([&] { return VideoReady(); }, 2));

  // Makes the provider fail to show the video, which still reports an end, but with viewed=0.
  Ads().SetFailDisplay(true);
  Press("ReviveVideoButton");
  EXPECT_EQ(Events("video-start").back(), "video-start from=revive");
  EXPECT_FALSE(rc.canAnimate());
  ASSERT_TRUE(WaitFor([&] { return Count("video-end") == 1; }, 2));
  EXPECT_EQ(Events("video-end").back(), "video-end viewed=0");
  EXPECT_TRUE(IsUp());
  EXPECT_TRUE(Drains()) << "a video that did not play gives the countdown back";

  Ads().SetFailDisplay(false);
  ASSERT_TRUE(WaitFor([&] { return VideoReady(); }, 2));
  Press("ReviveVideoButton");
  float held = Fill();
  Frames(30);
  EXPECT_EQ(Fill(), held) << "no time runs out while the video plays";
  ASSERT_TRUE(WaitFor([&] { return Count("video-end") == 2; }, 3));
  EXPECT_EQ(Events("video-end").back(), "video-end viewed=1");
  ExpectOutcome(true);

  // A video that ends after the offer was declined revives nothing.
  Open();
  // Decline becomes usable only after 3 s, so the wait goes just past that.
  Seconds(3.1);
  ASSERT_TRUE(WaitFor([&] { return VideoReady(); }, 1));
  Press("ReviveVideoButton");
  eng::LogCapture log;
  Click("ReviveNoThanksButton");
  EXPECT_FALSE(IsUp());
  ASSERT_TRUE(WaitFor([&] { return Count("video-end") == 3; }, 3));
  EXPECT_EQ(Events("video-end").back(), "video-end viewed=1");
  EXPECT_TRUE(log.Contains("RC: Video ended for an offer no longer waiting for it, ignored"));
  // Checked after the late video has ended, so a revive granted by it would show up here.
  ExpectOutcome(false);
}

}  // namespace
