/*
 * Runs the ad manager inside a whole session against the built-in provider and checks consent, the
 * waits between failed loads, and what a caller hears about a video. Session-wide fullscreen
 * events and each video's own result land in the one events list, so a single comparison checks
 * their order as well as their number. Failures are injected through command-line settings made
 * before Launch, and a video can start only after a load has succeeded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/presentation/AdsManager.h"
#include "services/BuiltinAdProvider.h"
#include "services/PrefsStore.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;

struct AdsManagerTest : SessionFixture {
  std::vector<std::string> events;
  uint64_t startedId = 0, finishedId = 0;

  // The fullscreen events are the session's: listen to each new one.
  void Launch() {
    SessionFixture::Launch();
    startedId = ZT::AdsManager::OnFullscreenStarted().Add([this] { events.push_back("started"); });
    finishedId = ZT::AdsManager::OnFullscreenFinished().Add([this] { events.push_back("finished"); });
  }
  ZT::AdsManager& ads() { return *ZT::AdsManager::Instance(); }
  // The reference form of dynamic_cast throws std::bad_cast if the session runs with another
  // provider, so a wrong setup fails here at once.
  svc::BuiltinAdProvider& sdk() { return dynamic_cast<svc::BuiltinAdProvider&>(*session->platform().ads); }
  void UntilReady() {
    for (int i = 0; i < 600 && !ads().IsRewardedAdAvailable(); ++i) Frames(1);
    ASSERT_TRUE(ads().IsRewardedAdAvailable());
  }
  std::function<void(bool)> Note() {
    return [this](bool viewed) { events.push_back(viewed ? "viewed" : "not-viewed"); };
  }
};

TEST_F(AdsManagerTest, ConsentAndTheBootGate) {
  Launch();
  Frames(1);
  EXPECT_FALSE(StatePersister::CanContinueLoad());
  EXPECT_FALSE(sdk().HasUserConsent()) << "first launch: no consent before the SDK starts";
  Seconds(0.3);
  EXPECT_TRUE(StatePersister::CanContinueLoad());
  EXPECT_TRUE(sdk().HasUserConsent());
  EXPECT_TRUE(session->platform().prefs->GetBool("ConsentSet"));

  // The second launch finds the stored ConsentSet, so consent is there on the first frame, while
  // the load gate starts closed again.
  Launch();
  Frames(1);
  EXPECT_FALSE(StatePersister::CanContinueLoad()) << "the gate belongs to one run";
  EXPECT_TRUE(sdk().HasUserConsent()) << "later launches consent before initialising";
}

TEST_F(AdsManagerTest, LoadFailuresBackOffUpToSixtyFourSeconds) {
  eng::Settings::Global().SetCommandLine("ads.fail-loads", "5");
  eng::LogCapture log;
  Launch();
  std::vector<double> failures;
  size_t seen = 0;
  // The log count is cumulative, so seen turns it into one time stamp per new failure. Waits of 2,
  // 4, 8, 16 and 32 s add up to 62 s, which fits under the 80 s limit.
  while (engine().time().time < 80 && !ads().IsRewardedAdAvailable()) {
    Frames(1);
    int n = log.Count("[ADS] Rewarded load failed: injected load failure");
    for (; seen < size_t(n); ++seen) failures.push_back(engine().time().time);
  }
  ASSERT_EQ(failures.size(), 5u);
  ASSERT_TRUE(ads().IsRewardedAdAvailable());
  EXPECT_EQ(ads().retryAttempt(), 0);
  // Five failures give four gaps. For i = 1 a gap of 2.1 s less the 0.1 s load leaves 2 s; the
  // last, i = 4, leaves 16 s.
  for (size_t i = 1; i < failures.size(); ++i) {
    double wait = failures[i] - failures[i - 1] - 0.1;  // minus the load's own latency
    EXPECT_NEAR(wait, std::pow(2.0, double(i)), 0.05) << "after failure " << i;
  }
}

TEST_F(AdsManagerTest, VideoWatchedClosedEarlyAndRefused) {
  Launch();
  UntilReady();
  EXPECT_TRUE(ads().StartRewardedAd(Note(), "coins"));
  Seconds(16);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "finished", "viewed"}));

  events.clear();
  UntilReady();
  ASSERT_TRUE(ads().StartRewardedAd(Note(), "chest"));
  Seconds(6);
  ASSERT_TRUE(sdk().Close());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "finished", "not-viewed"}));
  Seconds(0.3);
  EXPECT_TRUE(ads().IsRewardedAdAvailable()) << "the next video loads at once";

  events.clear();
  ASSERT_TRUE(ads().StartRewardedAd(Note(), "shop"));
  // The refused call must not run its callback either: the list below holds no second entry.
  EXPECT_FALSE(ads().StartRewardedAd(Note(), "shop")) << "nothing ready while one plays";
  EXPECT_EQ(events, (std::vector<std::string>{"started"}));
}

TEST_F(AdsManagerTest, DisplayFailureEndsTheFullscreenMomentAsNotViewed) {
  eng::Settings::Global().SetCommandLine("ads.fail-display", "1");
  Launch();
  UntilReady();
  ASSERT_TRUE(ads().StartRewardedAd(Note(), "coins"));
  // A video that cannot be shown still sends finished after started, so whatever paused on the
  // first event gets its signal to resume.
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "finished", "not-viewed"}));
  EXPECT_FALSE(ads().IsRewardedAdAvailable());
  Seconds(0.3);
  EXPECT_TRUE(ads().IsRewardedAdAvailable()) << "a new load was asked for";
}

}  // namespace
