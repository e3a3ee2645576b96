#pragma once
// The rewarded-video ad SDK as the game sees it: the operations and callbacks of a
// mediation SDK, limited to the ones the game uses.
// Rules:
// - Every callback is invoked from Poll, on the main thread, never from inside a request.
// - A callback may call back into the provider; what it starts is reported by a later Poll.
// - Requests carry no time: the provider dates them by the last Poll (or the first one).
#include <functional>
#include <map>
#include <string>

namespace svc {

struct AdCallbacks {
  std::function<void()> onSdkInitialized;
  std::function<void()> onRewardedLoaded;
  std::function<void(const std::string& error)> onRewardedLoadFailed;
  std::function<void(const std::string& error)> onRewardedDisplayFailed;
  std::function<void()> onRewardedDisplayed;
  std::function<void()> onRewardedClicked;
  std::function<void()> onRewardedHidden;
  std::function<void()> onRewardedReceivedReward;
  std::function<void(double revenue)> onAdRevenuePaid;
};

// What the window needs to draw the sponsored card while a video plays.
struct AdShowState {
  bool showing = false;
  double progress = 0.0;            // 0..1 of the video played
  double secondsLeft = 0.0;
  bool canClose = false;            // the close control is live
  double secondsUntilClose = 0.0;   // 0 once it is
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  // Registered once; later calls replace the whole set.
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void Initialize() = 0;
  virtual void SetHasUserConsent(bool consent) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  // False (and nothing called back) when no ad is ready for that unit.
  virtual bool ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;
  virtual void TrackEvent(const std::string& name,
                          const std::map<std::string, std::string>& parameters) = 0;

  // Advances the provider to `nowSeconds` (a clock that never goes back) and delivers
  // the callbacks that are due.
  virtual void Poll(double nowSeconds) = 0;

  // The controls of the video on screen: the card itself and its close button.
  virtual AdShowState ShowState() const = 0;
  virtual void Click() = 0;
  // Ends the video without its reward; false while the close control is not live.
  virtual bool Close() = 0;
};

}  // namespace svc
