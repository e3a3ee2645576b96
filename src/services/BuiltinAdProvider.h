#pragma once
// Our own rewarded-video provider: a stand-in for a mediation SDK that plays a sponsored
// card for a fixed time instead of a network video.
// Rules:
// - Initialise succeeds only with the account's SDK key; with any other key it logs an
//   error and never reports initialised, so every later load fails.
// - One ad slot for the account's one unit: empty -> loading -> loaded -> showing -> empty.
//   A load finishes after the load latency; the seeded fill draw (or an injected failure)
//   decides between loaded and failed. A finished or closed video leaves the slot empty.
// - A show is displayed at the next Poll; it plays for the video duration, then reports
//   reward and hidden. Close, once live, reports hidden without the reward.
// - Revenue is paid when a video is displayed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "services/AdProvider.h"

namespace svc {

inline constexpr const char* kBuiltinSdkKey =
    "RHtUVQcDMpg0TMkxpdzPaEMM1ZA7V0FhHVJWDBt2hWdQZUm14QhoxhLPAbQcEFUV2fsjGHb6HrlEOS47WgjKCu";
inline constexpr const char* kBuiltinRewardedUnitId = "fd55911ea2cbd390";

// 86 letters, digits, '-' or '_'.
bool IsWellFormedSdkKey(std::string_view key);
// 16 lower-case hexadecimal digits.
bool IsWellFormedAdUnitId(std::string_view unitId);

struct BuiltinAdConfig {
  std::string sdkKey = kBuiltinSdkKey;          // the account's key
  std::string adUnitId = kBuiltinRewardedUnitId;  // the account's rewarded unit
  double initLatencySeconds = 1.0;
  double loadLatencySeconds = 2.0;
  double fillRate = 1.0;  // chance that a load gets an ad, 0..1
  uint32_t seed = 1;      // of the fill draws
  int failNextLoads = 0;  // this many loads fail whatever the fill
  bool failDisplay = false;
  double videoSeconds = 15.0;
  double closeAfterSeconds = 5.0;  // the close control goes live this long into a video
  double revenuePerVideo = 0.01;   // paid per displayed video; 0 pays nothing
};

class BuiltinAdProvider : public AdProvider {
 public:
  // Out-of-range values are logged and replaced by the nearest (or built-in) good one.
  explicit BuiltinAdProvider(BuiltinAdConfig config = {});

  void SetCallbacks(AdCallbacks callbacks) override;
  void SetSdkKey(const std::string& key) override;
  void SetVerboseLogging(bool on) override;
  void Initialize() override;
  void SetHasUserConsent(bool consent) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  bool ShowRewardedAd(const std::string& adUnitId) override;
  void ShowMediationDebugger() override;
  void TrackEvent(const std::string& name,
                  const std::map<std::string, std::string>& parameters) override;
  void Poll(double nowSeconds) override;
  AdShowState ShowState() const override;
  void Click() override;
  bool Close() override;

  // Failure injection, for tests and the debug settings.
  void FailNextLoads(int count);
  void SetFailDisplay(bool on);

  bool IsInitialized() const { return sdk_ == SdkState::Ready; }
  bool HasUserConsent() const { return consent_; }
  const BuiltinAdConfig& Config() const { return config_; }

 private:
  enum class SdkState { NotStarted, Starting, Ready, Failed };
  enum class Slot { Empty, Loading, Loaded, Showing };
  enum class Kind {
    Initialized, Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, Reward, Revenue
  };
  struct Report {
    Kind kind;
    std::string error;
    double revenue = 0.0;
  };

  void FinishLoad(std::vector<Report>& out);
  void AdvanceShow(double now, std::vector<Report>& out);
  void Deliver(const Report& report);
  double Elapsed() const;
  void Verbose(const std::string& text) const;

  BuiltinAdConfig config_;
  AdCallbacks callbacks_;
  eng::Random fill_;
  std::string sdkKey_;
  bool verbose_ = false;
  bool consent_ = false;
  SdkState sdk_ = SdkState::NotStarted;
  Slot slot_ = Slot::Empty;
  std::optional<double> lastPoll_;
  bool warnedClockBack_ = false;
  std::optional<double> initStart_;
  std::optional<double> loadStart_;
  bool displayed_ = false;
  double playStart_ = 0.0;
  std::vector<Report> queued_;  // reports of requests, delivered by the next Poll
};

}  // namespace svc
