/*
 * Connects the ad SDK to the game: a request goes in through StartRewardedAd, and the SDK's
 * callbacks bring the outcome back to the stored requester callback. Start calls Initialize, which
 * registers the callbacks before starting the SDK; its ready event then loads the first video. An
 * approved reward is only remembered until the video closes, and EndFullscreen then reports it.
 * Closing, a failed display and a failed load each lead to another load, the last one after a
 * delay.
 */
#include "game/presentation/AdsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"
#include "services/AdProvider.h"
#include "services/AnalyticsService.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"
#include "engine/core/FloatChars.h"

namespace ZT {

namespace {
// Kept in the engine's state and not in a static, so each running engine has its own pair of
// events and listeners.
struct FullscreenEvents {
  eng::Event<> started, finished;
};
}  // namespace

eng::Event<>& AdsManager::OnFullscreenStarted() { return eng::Engine::Current().State<FullscreenEvents>().started; }
eng::Event<>& AdsManager::OnFullscreenFinished() { return eng::Engine::Current().State<FullscreenEvents>().finished; }

// Null when there is no platform or it has no ad service; callers check for this and do without
// ads.
static svc::AdProvider* Sdk() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->ads.get() : nullptr;
}

void AdsManager::AdsDebug(std::string_view text) { MyDebug::LogWhite("[ADS] " + std::string(text)); }

void AdsManager::Awake() {
  // The name must match the one passed to Invoke in OnRewardedAdFailedEvent, which is how the
  // delayed reload finds this method.
  RegisterOperation("LoadRewardedAd", [this] { LoadRewardedAd(); });
  const eng::Settings& s = eng::Settings::Current();
  _sdkKey = s.IsDefined("ads.sdk-key") ? s.Get("ads.sdk-key") : std::string();
  _adUnitId = s.IsDefined("ads.unit-id") ? s.Get("ads.unit-id") : std::string();
}

void AdsManager::Start() {
  if (eng::Log::DevLogging() && _setDebugConsent && !ConsentAsked()) SetConsentAsked(true);
  gameObject().engine().DontDestroyOnLoad(&gameObject());
  if (AdsManager* self = Instance()) self->Initialize();
}

bool AdsManager::ConsentAsked() const {
  svc::PrefsStore& s = *svc::Platform::Current().prefs;
  return s.HasKey(kConsentSetPrefsKey) && s.GetBool(kConsentSetPrefsKey);
}

void AdsManager::SetConsentAsked(bool v) { svc::Platform::Current().prefs->SetBool(kConsentSetPrefsKey, v); }

void AdsManager::SetUserConsent() {
  if (auto* sdk = Sdk()) sdk->SetHasUserConsent(true);
  SetConsentAsked(true);
}

// Consent stored by an earlier session is handed to the SDK before it is started. The callbacks,
// too, are set ahead of the SDK's own Initialize, so a ready event raised during that call is not
// missed.
void AdsManager::Initialize() {
  if (ConsentAsked()) SetUserConsent();
  AdsDebug("Initialize");
  svc::AdProvider* sdk = Sdk();
  if (!sdk) {
    eng::Log::Warning("[ADS] no ad service; videos are off");
    return;
  }
  // The SDK lives longer than any scene object: reach the manager through a handle.
  eng::Ref<AdsManager> self(this);
  // Wraps a member function without arguments into a callback that does nothing once the manager
  // is gone. Events that carry a value need their own lambdas below.
  auto call = [self](auto member) {
    return [self, member] {
      if (AdsManager* m = self.Get()) (m->*member)();
    };
  };
  svc::AdCallbacks cb;
  cb.onSdkInitialized = call(&AdsManager::OnAdSdkInitialized);
  cb.onRewardedLoaded = call(&AdsManager::OnRewardedAdLoadedEvent);
  cb.onRewardedLoadFailed = [self](const std::string& e) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdFailedEvent(e);
  };
  cb.onRewardedDisplayFailed = [self](const std::string& e) {
    if (AdsManager* m = self.Get()) m->OnRewardedAdFailedToDisplayEvent(e);
  };
  cb.onRewardedDisplayed = call(&AdsManager::OnRewardedAdDisplayedEvent);
  cb.onRewardedClicked = call(&AdsManager::OnRewardedAdClickedEvent);
  cb.onRewardedHidden = call(&AdsManager::OnRewardedAdDismissedEvent);
  cb.onRewardedReceivedReward = call(&AdsManager::OnRewardedAdReceivedRewardEvent);
  cb.onAdRevenuePaid = [self](double revenue) {
    if (AdsManager* m = self.Get()) m->OnAdRevenuePaidEvent(revenue);
  };
  sdk->SetCallbacks(std::move(cb));
  sdk->SetSdkKey(_sdkKey);
  sdk->SetVerboseLogging(true);
  sdk->Initialize();
}

bool AdsManager::IsRewardedAdAvailable() const {
  svc::AdProvider* sdk = Sdk();
  return sdk && sdk->IsRewardedAdReady(_adUnitId);
}

void AdsManager::LoadRewardedAd() {
  if (auto* sdk = Sdk()) sdk->LoadRewardedAd(_adUnitId);
}

// On false no video was requested and nothing here calls the callback, so the caller must deal
// with the refusal itself. On true the answer comes later, through EndFullscreen.
bool AdsManager::StartRewardedAd(std::function<void(bool)> rewardCallback, std::string_view from) {
  _rewardedVideoCallback = std::move(rewardCallback);
  if (!IsRewardedAdAvailable()) return false;
  OnFullscreenStarted().Invoke();
  // Set before the SDK is asked to show: if it reports a display failure from inside that call,
  // the handler must already find this true, or the full-screen moment would not be ended.
  // Listeners of the started event still see IsShowing() as false.
  _showing = true;
  eng::Trace::Emit("video-start").Add("from", from.empty() ? std::string_view("unknown") : from);
  Sdk()->ShowRewardedAd(_adUnitId);
  return true;
}

void AdsManager::ShowMediationDebugger() {
  if (auto* sdk = Sdk()) sdk->ShowMediationDebugger();
}

void AdsManager::TrackEvent(const std::string& eventType, const std::map<std::string, std::string>* parameters) {
  if (auto* sdk = Sdk()) sdk->TrackEvent(eventType, parameters ? *parameters : std::map<std::string, std::string>{});
}

void AdsManager::OnAdSdkInitialized() {
  LoadRewardedAd();
  SetUserConsent();
  StatePersister::SetCanContinueLoad(true);
  eng::Trace::Emit("ads-ready");
}

void AdsManager::OnRewardedAdLoadedEvent() {
  AdsDebug("Rewarded loaded");
  // A successful load starts the delays over from the shortest one.
  _retryAttemptRewarded = 0;
}

void AdsManager::OnRewardedAdFailedEvent(const std::string& error) {
  AdsDebug("Rewarded load failed: " + error);
  _retryAttemptRewarded = eng::SaturatingAdd(_retryAttemptRewarded, 1);
  // The delay doubles with each failure in a row: 2 after the first, 4 after the second, up to 64
  // from the sixth on. The clamp also keeps the shift within the range of int however high the
  // count goes.
  float delay = float(1 << std::clamp(_retryAttemptRewarded, 0, 6));
  Invoke("LoadRewardedAd", delay);
}

// A video that never showed still ends the full-screen moment: the music comes back,
// a waiting end-of-run goes on, and the requester hears "not viewed".
void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& error) {
  AdsDebug("Rewarded failed to display: " + error);
  if (_showing) EndFullscreen(false);
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent() { AdsDebug("Rewarded showed"); }
void AdsManager::OnRewardedAdClickedEvent() { AdsDebug("Rewarded clicked"); }

// Pays nothing yet: the flag waits for the dismissal, so the requester hears of the reward once
// the video has left the screen.
void AdsManager::OnRewardedAdReceivedRewardEvent() {
  AdsDebug("Reward approved");
  _rewardApprovedWaitForVideoFinish = true;
}

void AdsManager::OnRewardedAdDismissedEvent() {
  AdsDebug("Rewarded closed");
  bool approved = _rewardApprovedWaitForVideoFinish;
  // Cleared before the callback runs, so this approval cannot count for the next video as well.
  if (approved) _rewardApprovedWaitForVideoFinish = false;
  EndFullscreen(approved);
  LoadRewardedAd();
}

// The order matters: the flag drops first, so finish listeners and the requester both see
// IsShowing() as false, and the listeners run before the requester's callback, which may open
// another video.
void AdsManager::EndFullscreen(bool viewed) {
  _showing = false;
  OnFullscreenFinished().Invoke();
  eng::Trace::Emit("video-end").Add("viewed", viewed);
  // A copy: the callback may start the next video and replace the stored one.
  if (auto cb = _rewardedVideoCallback) cb(viewed);
}

void AdsManager::OnAdRevenuePaidEvent(double revenue) {
  char buf[32];
  auto [end, ec] = eng::FloatToChars(buf, buf + sizeof buf, revenue);
  // If the number does not fit the buffer, the text is left empty and the revenue is still
  // reported below.
  eng::Log::Info("Ad reward paid: " + std::string(buf, ec == std::errc() ? end : buf));
  svc::Platform* p = svc::Platform::CurrentOrNull();
  if (p && p->analytics) p->analytics->ReportAdRevenue(revenue, "USD");
}

}  // namespace ZT
