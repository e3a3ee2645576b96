/*
 * Drives the built-in ad provider with a made-up clock and checks the order of its callbacks. Time
 * is whatever the test passes to Poll, so nothing here waits. Calls such as LoadRewardedAd and
 * ShowRewardedAd start work, and later polls carry it forward and report it through callbacks that
 * Recorder writes into one shared list. A normal run goes Initialize, poll, load, poll, show,
 * poll; Take empties the list between steps so that each check sees just the events since the last
 * one.
 */
#include "services/BuiltinAdProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using svc::BuiltinAdConfig;
using svc::BuiltinAdProvider;
using svc::kBuiltinRewardedUnitId;
using svc::kBuiltinSdkKey;
using Calls = std::vector<std::string>;

namespace {

// Notes every callback as a word, with its argument.
svc::AdCallbacks Recorder(Calls& calls) {
  // The callbacks hold a reference to the list, so it must outlive the provider they are given to.
  svc::AdCallbacks cb;
  cb.onSdkInitialized = [&] { calls.push_back("initialized"); };
  cb.onRewardedLoaded = [&] { calls.push_back("loaded"); };
  cb.onRewardedLoadFailed = [&](const std::string& e) { calls.push_back("load-failed:" + e); };
  cb.onRewardedDisplayFailed = [&](const std::string& e) { calls.push_back("display-failed:" + e); };
  cb.onRewardedDisplayed = [&] { calls.push_back("displayed"); };
  cb.onRewardedClicked = [&] { calls.push_back("clicked"); };
  cb.onRewardedHidden = [&] { calls.push_back("hidden"); };
  cb.onRewardedReceivedReward = [&] { calls.push_back("reward"); };
  // std::to_string prints six decimals, so a payment of 0.5 is noted as "revenue:0.500000".
  cb.onAdRevenuePaid = [&](double r) { calls.push_back("revenue:" + std::to_string(r)); };
  return cb;
}

BuiltinAdConfig TestConfig() {
  BuiltinAdConfig c;
  c.initLatencySeconds = 1.0;
  c.loadLatencySeconds = 2.0;
  c.videoSeconds = 10.0;
  c.closeAfterSeconds = 5.0;
  c.revenuePerVideo = 0.5;
  return c;
}

class BuiltinAdProviderTest : public ::testing::Test {
 protected:
  // emplace destroys any earlier provider and builds a new one, so a test can call this in a loop.
  // Recorded calls are not cleared here. A test that wants another SDK key sets it again before
  // Initialize.
  void Make(BuiltinAdConfig config = TestConfig()) {
    ads_.emplace(std::move(config));
    ads_->SetCallbacks(Recorder(calls_));
    ads_->SetSdkKey(kBuiltinSdkKey);
  }
  // Initialised at t=1, loaded at t=3.
  void MakeReady(BuiltinAdConfig config = TestConfig()) {
    Make(std::move(config));
    ads_->Initialize();
    // The first poll only sets the starting time for the one-second initialisation; the second
    // completes it. The two-second load then counts from the latest poll, at 1.0, and ends at 3.0.
    ads_->Poll(0.0);
    ads_->Poll(1.0);
    ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
    ads_->Poll(3.0);
    ASSERT_TRUE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId));
    // Drops "initialized" and "loaded", so tests begin with an empty list at t=3.
    calls_.clear();
  }
  Calls Take() {
    Calls c;
    c.swap(calls_);
    return c;
  }

  eng::LogCapture log_;
  // Declared before the provider and so destroyed after it, which keeps the reference in the
  // callbacks valid.
  Calls calls_;
  std::optional<BuiltinAdProvider> ads_;
};

TEST(BuiltinAdProviderForms, KeyAndUnitForms) {
  // A key has exactly 86 characters, with '-' allowed and '.' not; 85 and 87 are both refused.
  EXPECT_TRUE(svc::IsWellFormedSdkKey(kBuiltinSdkKey));
  EXPECT_TRUE(svc::IsWellFormedSdkKey(std::string(86, '-')));
  EXPECT_FALSE(svc::IsWellFormedSdkKey(std::string(85, 'a')));
  EXPECT_FALSE(svc::IsWellFormedSdkKey(std::string(87, 'a')));
  EXPECT_FALSE(svc::IsWellFormedSdkKey(std::string(85, 'a') + "."));
  EXPECT_FALSE(svc::IsWellFormedSdkKey(""));

  EXPECT_TRUE(svc::IsWellFormedAdUnitId(kBuiltinRewardedUnitId));
  // A unit id is 16 lowercase hex digits: capitals, a 'g' and a length of 15 each break the form.
  EXPECT_TRUE(svc::IsWellFormedAdUnitId("0123456789abcdef"));
  EXPECT_FALSE(svc::IsWellFormedAdUnitId("0123456789ABCDEF"));
  EXPECT_FALSE(svc::IsWellFormedAdUnitId("0123456789abcdeg"));
  EXPECT_FALSE(svc::IsWellFormedAdUnitId("0123456789abcde"));
}

TEST_F(BuiltinAdProviderTest, InitialisesAfterItsLatencyCountedFromTheFirstPoll) {
  Make();
  ads_->Initialize();
  EXPECT_TRUE(Take().empty()) << "callbacks come from Poll only";
  // The clock may start anywhere: with the first poll at 100.0 and a latency of 1.0, 100.9 is too
  // early and 101.0 is due.
  ads_->Poll(100.0);
  ads_->Poll(100.9);
  EXPECT_TRUE(Take().empty());
  ads_->Poll(101.0);
  EXPECT_EQ(Take(), Calls{"initialized"});
  EXPECT_TRUE(ads_->IsInitialized());
  ads_->Initialize();
  ads_->Poll(200.0);
  EXPECT_TRUE(Take().empty()) << "initialised is reported once";
}

TEST_F(BuiltinAdProviderTest, AnotherKeyFailsInitialisationAndLoads) {
  // The third key has the right form but is not the expected one, so passing the form check is not
  // enough.
  for (const std::string& key : {std::string(), std::string("short"), std::string(86, 'x')}) {
    SCOPED_TRACE(key);
    Make();
    ads_->SetSdkKey(key);
    // Discards whatever building the provider logged, so the count below covers Initialize alone.
    log_.Clear();
    ads_->Initialize();
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].level, eng::LogLevel::Error);
    // An empty string is found at position 0 of any text, so the search would fail for the empty
    // key without this guard.
    if (!key.empty()) {
      EXPECT_EQ(log_.Lines()[0].text.find(key), std::string::npos) << "the key stays out of the log";
    }
    ads_->Poll(0.0);
    ads_->Poll(50.0);
    EXPECT_FALSE(ads_->IsInitialized());
    ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
    ads_->Poll(60.0);
    // The list has not been emptied since Initialize, so this also shows that the failed
    // initialisation made no callback of its own.
    EXPECT_EQ(Take(), Calls{"load-failed:the SDK is not initialised"});
  }
}

TEST_F(BuiltinAdProviderTest, LoadOutcomeFollowsTheFillRate) {
  struct Case {
    double fill;
    const char* outcome;
  };
  for (const Case c : {Case{1.0, "loaded"}, Case{0.0, "load-failed:no fill"}}) {
    SCOPED_TRACE(c.fill);
    BuiltinAdConfig config = TestConfig();
    config.fillRate = c.fill;
    Make(config);
    ads_->Initialize();
    ads_->Poll(0.0);
    ads_->Poll(1.0);
    Take();
    ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
    // The load began at the poll of 1.0 and takes 2.0, so 2.9 is just short of the end.
    ads_->Poll(2.9);
    EXPECT_TRUE(Take().empty()) << "still loading";
    ads_->Poll(3.0);
    EXPECT_EQ(Take(), Calls{c.outcome});
    EXPECT_EQ(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId), c.fill == 1.0);
  }
}

TEST_F(BuiltinAdProviderTest, PartialFillIsDeterministicForASeed) {
  auto outcomes = [&](uint32_t seed) {
    BuiltinAdConfig config = TestConfig();
    config.fillRate = 0.5;
    config.seed = seed;
    // With no latency, the first poll after a load settles it, so each round needs one step.
    config.loadLatencySeconds = 0.0;
    Make(config);
    ads_->Initialize();
    ads_->Poll(0.0);
    ads_->Poll(1.0);
    Take();
    std::string fills;
    double t = 1.0;
    for (int i = 0; i < 200; ++i) {
      ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
      ads_->Poll(t += 1.0);
      fills += ads_->IsRewardedAdReady(kBuiltinRewardedUnitId) ? '1' : '0';
      // True only in rounds that were filled. The next poll puts the video on screen, and the step
      // of 20 passes its 10 seconds.
      if (ads_->ShowRewardedAd(kBuiltinRewardedUnitId)) {
        ads_->Poll(t += 1.0);
        ads_->Poll(t += 20.0);  // played out: the slot is empty again
      }
    }
    return fills;
  };
  const std::string a = outcomes(7);
  EXPECT_EQ(a, outcomes(7));
  EXPECT_NE(a, outcomes(8));
  // At a fill rate of 0.5, about 100 of 200 loads succeed. The band of 40 either way is wide
  // enough for any reasonable seed but still catches a rate that is ignored.
  const auto filled = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

TEST_F(BuiltinAdProviderTest, InjectedLoadFailuresComeFirst) {
  BuiltinAdConfig config = TestConfig();
  config.failNextLoads = 2;
  Make(config);
  ads_->Initialize();
  ads_->Poll(0.0);
  ads_->Poll(1.0);
  Take();
  for (double t : {3.0, 5.0, 7.0}) {
    ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
    // Repeats the time of the previous poll, since each round starts where the last one ended:
    // 1.0, 3.0, then 5.0. The load then has its full 2 seconds.
    ads_->Poll(t - 2.0);
    ads_->Poll(t);
  }
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(Take(), (Calls{"load-failed:injected load failure", "load-failed:injected load failure", "loaded"}));
}

TEST_F(BuiltinAdProviderTest, ShowIsRefusedWithoutAReadyAdOrForAnotherUnit) {
  Make();
  ads_->Initialize();
  ads_->Poll(0.0);
  ads_->Poll(1.0);
  Take();
  EXPECT_FALSE(ads_->ShowRewardedAd(kBuiltinRewardedUnitId));

  ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
  ads_->Poll(3.0);
  Take();
  EXPECT_FALSE(ads_->IsRewardedAdReady("0000000000000000"));
  EXPECT_FALSE(ads_->ShowRewardedAd("0000000000000000"));
  ads_->LoadRewardedAd("0000000000000000");
  ads_->Poll(10.0);
  // The refused show for the other unit left no callback; the load for it is answered with a
  // failure.
  EXPECT_EQ(Take(), Calls{"load-failed:unknown ad unit '0000000000000000'"});
  EXPECT_FALSE(ads_->ShowState().showing);
  EXPECT_TRUE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId)) << "the good ad is untouched";
}

TEST_F(BuiltinAdProviderTest, WatchedToTheEndGrantsTheRewardThenCloses) {
  MakeReady();
  // As the game does: the next video starts loading from the hidden callback.
  svc::AdCallbacks cb = Recorder(calls_);
  cb.onRewardedHidden = [&] {
    calls_.push_back("hidden");
    ads_->LoadRewardedAd(kBuiltinRewardedUnitId);
  };
  // Replaces the whole set of callbacks, which is why the copy starts from Recorder. The load is
  // then requested from inside Poll, while the provider is still reporting.
  ads_->SetCallbacks(cb);

  ASSERT_TRUE(ads_->ShowRewardedAd(kBuiltinRewardedUnitId));
  // The ad stops being ready as soon as the show is accepted, before it is on screen.
  EXPECT_FALSE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId));
  ads_->Poll(4.0);
  EXPECT_EQ(Take(), (Calls{"displayed", "revenue:0.500000"}));

  ads_->Poll(8.0);
  svc::AdShowState s = ads_->ShowState();
  EXPECT_TRUE(s.showing);
  // Playback counts from the poll that displayed it, at 4.0. At 8.0, 4 of 10 seconds have run:
  // progress is 0.4, 6 seconds remain, and the close control opens in 1.
  EXPECT_DOUBLE_EQ(s.progress, 0.4);
  EXPECT_DOUBLE_EQ(s.secondsLeft, 6.0);
  EXPECT_FALSE(s.canClose);
  EXPECT_DOUBLE_EQ(s.secondsUntilClose, 1.0);
  ads_->Click();
  ads_->Poll(13.9);
  EXPECT_EQ(Take(), Calls{"clicked"});

  ads_->Poll(14.0);
  // The reward comes before the hidden callback, so a game may rely on having it when the screen
  // closes.
  EXPECT_EQ(Take(), (Calls{"reward", "hidden"}));
  EXPECT_FALSE(ads_->ShowState().showing);
  EXPECT_FALSE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId));
  // The load requested at 14.0 takes its usual 2 seconds.
  ads_->Poll(16.0);
  EXPECT_EQ(Take(), Calls{"loaded"});
}

TEST_F(BuiltinAdProviderTest, ClosedEarlyGivesNoReward) {
  MakeReady();
  ASSERT_TRUE(ads_->ShowRewardedAd(kBuiltinRewardedUnitId));
  EXPECT_FALSE(ads_->Close()) << "not on screen yet";
  ads_->Poll(4.0);
  ads_->Poll(8.9);
  EXPECT_FALSE(ads_->Close()) << "close control not live before 5 s";
  ads_->Poll(9.0);
  EXPECT_TRUE(ads_->ShowState().canClose);
  EXPECT_TRUE(ads_->Close());
  EXPECT_FALSE(ads_->ShowState().showing);
  ads_->Poll(9.1);
  // Goes well past 14.0, when the video would have ended, to show that no late reward follows.
  ads_->Poll(30.0);
  EXPECT_EQ(Take(), (Calls{"displayed", "revenue:0.500000", "hidden"}));
  EXPECT_FALSE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId));
}

TEST_F(BuiltinAdProviderTest, DisplayFailureSpendsTheAd) {
  MakeReady();
  ads_->SetFailDisplay(true);
  // The show is still accepted; the failure arrives with the next poll, and the ad is used up all
  // the same.
  EXPECT_TRUE(ads_->ShowRewardedAd(kBuiltinRewardedUnitId));
  ads_->Poll(4.0);
  ads_->Poll(30.0);
  EXPECT_EQ(Take(), Calls{"display-failed:the ad could not be displayed"});
  EXPECT_FALSE(ads_->ShowState().showing);
  EXPECT_FALSE(ads_->IsRewardedAdReady(kBuiltinRewardedUnitId));
}

TEST_F(BuiltinAdProviderTest, BadSettingsAreLoggedAndReplaced) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BuiltinAdConfig config = TestConfig();
  config.sdkKey = "nope";
  config.adUnitId = "ABC";
  config.fillRate = 3.0;
  config.loadLatencySeconds = -1.0;
  config.videoSeconds = nan;
  Make(config);
  // One warning for each of the five bad settings, all logged while the provider is built.
  EXPECT_EQ(log_.Lines().size(), 5u);
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.level, eng::LogLevel::Warning) << line.text;
  const BuiltinAdConfig def;
  EXPECT_EQ(ads_->Config().sdkKey, def.sdkKey);
  EXPECT_EQ(ads_->Config().adUnitId, def.adUnitId);
  // A rate above the range is cut to its upper end, while the other bad values fall back to their
  // defaults. NaN needs its own care, because every ordered comparison with it is false.
  EXPECT_EQ(ads_->Config().fillRate, 1.0);
  EXPECT_EQ(ads_->Config().loadLatencySeconds, def.loadLatencySeconds);
  EXPECT_EQ(ads_->Config().videoSeconds, def.videoSeconds);
}

}  // namespace
