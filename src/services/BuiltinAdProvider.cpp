/*
 * Imitates a rewarded-video SDK with two state machines, one for start-up and one for the single
 * ad slot, both driven by the time given to Poll. Requests change state or queue a report; Poll
 * moves the machines on and then hands the collected reports to the callbacks. Callbacks therefore
 * run only inside Poll, not inside the request that caused them. The working order is key,
 * Initialize, Poll until initialised, load, Poll until loaded, show, and then Poll until hidden.
 */
#include "services/BuiltinAdProvider.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"

namespace svc {
namespace {

const char* kPrefix = "AdProvider: ";

// Stream formatting keeps log lines short: 0.01 prints as "0.01", where std::to_string gives
// "0.010000".
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A non-finite or negative duration is a settings typo: fall back rather than stall.
double NonNegative(double value, double fallback, const char* name) {
  // Zero passes and means no wait: the step completes at the first Poll that checks it.
  if (std::isfinite(value) && value >= 0.0) return value;
  eng::Log::Warning(std::string(kPrefix) + name + " " + Num(value) + " is not a duration; using " +
                    Num(fallback));
  return fallback;
}

// Repairs each field on its own, so one bad setting does not discard the others. The constructor
// runs it before storing the config, and later code relies on the ranges it sets.
BuiltinAdConfig Checked(BuiltinAdConfig c) {
  const BuiltinAdConfig def;
  if (!IsWellFormedSdkKey(c.sdkKey)) {
    eng::Log::Warning(std::string(kPrefix) + "configured SDK key is malformed; using the built-in one");
    c.sdkKey = def.sdkKey;
  }
  if (!IsWellFormedAdUnitId(c.adUnitId)) {
    eng::Log::Warning(std::string(kPrefix) + "configured ad unit '" + c.adUnitId +
                      "' is not 16 lower-case hex digits; using the built-in one");
    c.adUnitId = def.adUnitId;
  }
  c.initLatencySeconds = NonNegative(c.initLatencySeconds, def.initLatencySeconds, "init latency");
  c.loadLatencySeconds = NonNegative(c.loadLatencySeconds, def.loadLatencySeconds, "load latency");
  c.closeAfterSeconds = NonNegative(c.closeAfterSeconds, def.closeAfterSeconds, "close delay");
  // Falls back to 0 rather than the default 0.01, so a bad setting pays nothing.
  c.revenuePerVideo = NonNegative(c.revenuePerVideo, 0.0, "revenue per video");
  // Zero is refused here, unlike the other durations, because ShowState divides by the video
  // length.
  if (!(std::isfinite(c.videoSeconds) && c.videoSeconds > 0.0)) {
    eng::Log::Warning(std::string(kPrefix) + "video duration " + Num(c.videoSeconds) +
                      " must be above 0; using " + Num(def.videoSeconds));
    c.videoSeconds = def.videoSeconds;
  }
  // Written as a negated range test so that NaN, which fails every comparison, lands here too. 1.7
  // becomes 1, -0.2 becomes 0 and NaN becomes the default.
  if (!(c.fillRate >= 0.0 && c.fillRate <= 1.0)) {
    const double clamped = std::isnan(c.fillRate) ? def.fillRate : std::clamp(c.fillRate, 0.0, 1.0);
    eng::Log::Warning(std::string(kPrefix) + "fill rate " + Num(c.fillRate) + " is outside 0..1; using " +
                      Num(clamped));
    c.fillRate = clamped;
  }
  if (c.failNextLoads < 0) c.failNextLoads = 0;
  return c;
}

}  // namespace

// Checks the form only; whether the key is the account's own is decided in Initialize.
bool IsWellFormedSdkKey(std::string_view key) {
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char ch) {
           return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                  ch == '-' || ch == '_';
         });
}

bool IsWellFormedAdUnitId(std::string_view unitId) {
  return unitId.size() == 16 && std::all_of(unitId.begin(), unitId.end(), [](char ch) {
           return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
         });
}

// The draws are seeded from the stored config, so `config_` has to be declared before `fill_`. The
// same seed repeats the same sequence of fills.
BuiltinAdProvider::BuiltinAdProvider(BuiltinAdConfig config)
    : config_(Checked(std::move(config))), fill_(config_.seed) {}

// Reports still queued go to the new callbacks, since these are looked up at delivery.
void BuiltinAdProvider::SetCallbacks(AdCallbacks callbacks) { callbacks_ = std::move(callbacks); }
// Stored unchecked; Initialize judges it, and a key set after that is not looked at again.
void BuiltinAdProvider::SetSdkKey(const std::string& key) { sdkKey_ = key; }
void BuiltinAdProvider::SetVerboseLogging(bool on) { verbose_ = on; }

void BuiltinAdProvider::SetHasUserConsent(bool consent) {
  consent_ = consent;
  Verbose(std::string("has user consent ") + (consent ? "on" : "off"));
}

void BuiltinAdProvider::Initialize() {
  // A failed start counts as started, so this object cannot be initialised again with another key.
  if (sdk_ != SdkState::NotStarted) {
    Verbose("initialise ignored: already started");
    return;
  }
  // The key itself stays out of the log: it is account configuration.
  if (!IsWellFormedSdkKey(sdkKey_)) {
    eng::Log::Error(std::string(kPrefix) + "initialise failed: the SDK key is not 86 letters, digits, '-' or '_'");
    sdk_ = SdkState::Failed;
    return;
  }
  if (sdkKey_ != config_.sdkKey) {
    eng::Log::Error(std::string(kPrefix) + "initialise failed: the SDK key is not this account's");
    sdk_ = SdkState::Failed;
    return;
  }
  sdk_ = SdkState::Starting;
  // Latency counts from the latest Poll, not from this call: after Poll(10) and a latency of 1,
  // the first Poll at 11 or later completes it. Before any Poll this stays empty and the first
  // Poll fills it in.
  initStart_ = lastPoll_;
  Verbose("initialising");
}

void BuiltinAdProvider::LoadRewardedAd(const std::string& adUnitId) {
  // Failures are queued like any other report, so the caller hears of them at the next Poll.
  auto fail = [&](const std::string& error) { queued_.push_back({Kind::LoadFailed, error}); };
  if (adUnitId != config_.adUnitId) {
    eng::Log::Warning(std::string(kPrefix) + "load for unknown ad unit '" + adUnitId + "'");
    return fail("unknown ad unit '" + adUnitId + "'");
  }
  if (sdk_ != SdkState::Ready) return fail("the SDK is not initialised");
  switch (slot_) {
    case Slot::Empty:
      slot_ = Slot::Loading;
      loadStart_ = lastPoll_;
      Verbose("loading " + adUnitId);
      return;
    case Slot::Loading:
      // No report of its own: the outcome of the running load answers both requests.
      Verbose("load ignored: one is on its way");
      return;
    case Slot::Loaded:
      // The ad in the slot is kept and reported again, without a new wait or fill draw.
      queued_.push_back({Kind::Loaded, {}});
      return;
    case Slot::Showing:
      return fail("an ad is on screen");
  }
}

bool BuiltinAdProvider::IsRewardedAdReady(const std::string& adUnitId) const {
  return adUnitId == config_.adUnitId && slot_ == Slot::Loaded;
}

bool BuiltinAdProvider::ShowRewardedAd(const std::string& adUnitId) {
  if (adUnitId != config_.adUnitId) {
    eng::Log::Warning(std::string(kPrefix) + "show for unknown ad unit '" + adUnitId + "' refused");
    return false;
  }
  // A loaded slot also implies a ready SDK, as loads begin only then and the ready state is never
  // left.
  if (slot_ != Slot::Loaded) {
    eng::Log::Warning(std::string(kPrefix) + "show refused: no ad is ready");
    return false;
  }
  if (config_.failDisplay) {
    // The ad is spent either way, as with a real network.
    slot_ = Slot::Empty;
    // The show still returns true: the request was accepted, and the failure arrives through the
    // callback.
    queued_.push_back({Kind::DisplayFailed, "the ad could not be displayed"});
    return true;
  }
  slot_ = Slot::Showing;
  // Marks a show that is accepted but has no start time yet; AdvanceShow sets it at the next Poll.
  displayed_ = false;
  return true;
}

void BuiltinAdProvider::ShowMediationDebugger() {
  // Both tables are indexed by enum value, so their order must follow SdkState and Slot.
  static const char* kSdk[] = {"not started", "starting", "ready", "failed"};
  static const char* kSlot[] = {"empty", "loading", "loaded", "showing"};
  eng::Log::Info(std::string(kPrefix) + "mediation debugger: sdk " + kSdk[int(sdk_)] + ", unit " +
                 config_.adUnitId + " " + kSlot[int(slot_)] + ", fill rate " + Num(config_.fillRate) +
                 ", consent " + (consent_ ? "on" : "off"));
}

void BuiltinAdProvider::TrackEvent(const std::string& name,
                                   const std::map<std::string, std::string>& parameters) {
  std::string line = "event " + name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  Verbose(line);
}

void BuiltinAdProvider::Poll(double nowSeconds) {
  // The negated test also catches NaN. After Poll(12), a Poll(9) counts as 12, so no wait gets
  // longer and no video runs backwards; the warning comes once.
  if (lastPoll_ && !(nowSeconds >= *lastPoll_)) {
    if (!warnedClockBack_) {
      eng::Log::Warning(std::string(kPrefix) + "poll time went back from " + Num(*lastPoll_) + " to " +
                        Num(nowSeconds) + "; holding the clock");
      warnedClockBack_ = true;
    }
    nowSeconds = *lastPoll_;
  }
  // The first Poll has no earlier time to hold, so a non-finite one becomes 0.
  if (!lastPoll_ && !std::isfinite(nowSeconds)) nowSeconds = 0.0;
  lastPoll_ = nowSeconds;
  // Requests made before the first Poll start with it.
  if (sdk_ == SdkState::Starting && !initStart_) initStart_ = nowSeconds;
  if (slot_ == Slot::Loading && !loadStart_) loadStart_ = nowSeconds;

  // State moves first and callbacks run last, so a callback sees the provider as it is now.
  std::vector<Report> due;
  // Emptying the queue first means that a request made inside a callback is reported at the next
  // Poll and does not grow the list being walked.
  due.swap(queued_);
  if (sdk_ == SdkState::Starting && nowSeconds >= *initStart_ + config_.initLatencySeconds) {
    sdk_ = SdkState::Ready;
    due.push_back({Kind::Initialized, {}});
  }
  if (slot_ == Slot::Loading && nowSeconds >= *loadStart_ + config_.loadLatencySeconds) FinishLoad(due);
  if (slot_ == Slot::Showing) AdvanceShow(nowSeconds, due);
  for (const Report& report : due) Deliver(report);
}

void BuiltinAdProvider::FinishLoad(std::vector<Report>& out) {
  loadStart_.reset();
  // Draw on every load so an injected failure does not shift the later fills.
  const double draw = fill_.NextU32() / 4294967296.0;  // [0, 1)
  if (config_.failNextLoads > 0) {
    // Counted down in the config itself, so Config() shows how many failures are left.
    --config_.failNextLoads;
    slot_ = Slot::Empty;
    out.push_back({Kind::LoadFailed, "injected load failure"});
  } else if (draw >= config_.fillRate) {
    slot_ = Slot::Empty;
    out.push_back({Kind::LoadFailed, "no fill"});
  } else {
    slot_ = Slot::Loaded;
    out.push_back({Kind::Loaded, {}});
  }
}

// Playing time starts at the Poll that displays the ad. With 15 seconds displayed at 20, a Poll at
// 34.9 still plays and one at 35 ends it.
void BuiltinAdProvider::AdvanceShow(double now, std::vector<Report>& out) {
  if (!displayed_) {
    displayed_ = true;
    playStart_ = now;
    out.push_back({Kind::Displayed, {}});
    if (config_.revenuePerVideo > 0.0) out.push_back({Kind::Revenue, {}, config_.revenuePerVideo});
  }
  if (now - playStart_ >= config_.videoSeconds) {
    slot_ = Slot::Empty;
    displayed_ = false;
    // Reward goes before hidden, so a listener that settles up on hidden already knows whether it
    // was earned.
    out.push_back({Kind::Reward, {}});
    out.push_back({Kind::Hidden, {}});
  }
}

void BuiltinAdProvider::Deliver(const Report& r) {
  // Callbacks are optional: an unset one is skipped, and the report is still logged.
  auto call = [](const auto& fn, auto&&... args) {
    if (fn) fn(args...);
  };
  switch (r.kind) {
    case Kind::Initialized:
      Verbose("initialised");
      return call(callbacks_.onSdkInitialized);
    case Kind::Loaded:
      Verbose("rewarded loaded");
      return call(callbacks_.onRewardedLoaded);
    case Kind::LoadFailed:
      Verbose("rewarded load failed: " + r.error);
      return call(callbacks_.onRewardedLoadFailed, r.error);
    case Kind::DisplayFailed:
      Verbose("rewarded display failed: " + r.error);
      return call(callbacks_.onRewardedDisplayFailed, r.error);
    case Kind::Displayed:
      Verbose("rewarded displayed");
      return call(callbacks_.onRewardedDisplayed);
    case Kind::Clicked:
      Verbose("rewarded clicked");
      return call(callbacks_.onRewardedClicked);
    case Kind::Hidden:
      Verbose("rewarded hidden");
      return call(callbacks_.onRewardedHidden);
    case Kind::Reward:
      Verbose("rewarded reward granted");
      return call(callbacks_.onRewardedReceivedReward);
    case Kind::Revenue:
      Verbose("revenue paid " + Num(r.revenue));
      return call(callbacks_.onAdRevenuePaid, r.revenue);
  }
}

// Measured up to the latest Poll, so the value stands still between Polls.
double BuiltinAdProvider::Elapsed() const {
  if (slot_ != Slot::Showing || !displayed_ || !lastPoll_) return 0.0;
  return *lastPoll_ - playStart_;
}

// Reports the default state until the ad is displayed. Six seconds into a 15 second video that can
// close after 5, progress is 0.4, 9 seconds are left and the wait for closing is 0.
AdShowState BuiltinAdProvider::ShowState() const {
  AdShowState s;
  if (slot_ != Slot::Showing || !displayed_) return s;
  const double elapsed = Elapsed();
  s.showing = true;
  s.progress = std::clamp(elapsed / config_.videoSeconds, 0.0, 1.0);
  s.secondsLeft = std::max(0.0, config_.videoSeconds - elapsed);
  s.canClose = elapsed >= config_.closeAfterSeconds;
  s.secondsUntilClose = std::max(0.0, config_.closeAfterSeconds - elapsed);
  return s;
}

// A click is only reported; the video plays on.
void BuiltinAdProvider::Click() {
  if (slot_ == Slot::Showing && displayed_) queued_.push_back({Kind::Clicked, {}});
}

// The slot is free at once, so a new load may start before hidden is delivered. If the close delay
// exceeds the video length, the video ends by itself first.
bool BuiltinAdProvider::Close() {
  if (!ShowState().canClose) return false;
  slot_ = Slot::Empty;
  displayed_ = false;
  queued_.push_back({Kind::Hidden, {}});
  return true;
}

// Applies to loads as they finish, so one already under way can be the first to fail.
void BuiltinAdProvider::FailNextLoads(int count) { config_.failNextLoads = std::max(0, count); }
void BuiltinAdProvider::SetFailDisplay(bool on) { config_.failDisplay = on; }

void BuiltinAdProvider::Verbose(const std::string& text) const {
  if (verbose_) eng::Log::Info(kPrefix + text);
}

}  // namespace svc
