#pragma once
// The game's only contact with the rewarded-video SDK: starts it, keeps one video
// loaded (reloading with a growing delay after failures), shows it on request and tells
// the requester whether the reward was earned. Opens the boot gate once the SDK is ready.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/gameplay/ZTSingleton.h"

namespace ZT {

class AdsManager : public ZTSingleton<AdsManager> {
 public:
  static constexpr std::string_view kConsentSetPrefsKey = "ConsentSet";

  // The running session's: a video shown in one session is no news to another.
  static eng::Event<>& OnFullscreenStarted();
  static eng::Event<>& OnFullscreenFinished();

  bool _setDebugConsent = false;

  bool IsRewardedAdAvailable() const;
  // A video is on screen now.
  bool IsShowing() const { return _showing; }
  // True when the SDK was asked to show a video; `from` names the offer in the trace.
  bool StartRewardedAd(std::function<void(bool)> rewardCallback, std::string_view from = "");
  bool ConsentAsked() const;
  void SetConsentAsked(bool v);
  void SetUserConsent();
  void Initialize();
  void LoadRewardedAd();
  void ShowMediationDebugger();
  void TrackEvent(const std::string& eventType, const std::map<std::string, std::string>* parameters);

  int retryAttempt() const { return _retryAttemptRewarded; }

  void Awake() override;
  void Start() override;

 private:
  void AdsDebug(std::string_view text);
  void OnAdSdkInitialized();
  void OnRewardedAdLoadedEvent();
  void OnRewardedAdFailedEvent(const std::string& error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& error);
  void OnRewardedAdDisplayedEvent();
  void OnRewardedAdClickedEvent();
  void OnRewardedAdDismissedEvent();
  void OnRewardedAdReceivedRewardEvent();
  void OnAdRevenuePaidEvent(double revenue);
  void EndFullscreen(bool viewed);

  std::function<void(bool)> _rewardedVideoCallback;
  bool _rewardApprovedWaitForVideoFinish = false;
  int _retryAttemptRewarded = 0;
  bool _showing = false;
  std::string _sdkKey;
  std::string _adUnitId;
};

}  // namespace ZT
