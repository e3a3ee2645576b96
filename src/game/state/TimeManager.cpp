/*
 * Works out an offset between the device clock and a time server, then measures named timers
 * against the corrected clock. Initialize either starts NtpRoutine or finishes at once on device
 * time, and both paths end in InitTimeManagerWithServerTimeValue, which sets the offset, applies
 * the resets queued so far and raises the event. Until that point ElapsedTimeForKey answers -1 and
 * ResetTimeStampForKey only queues. Timer stamps are whole seconds of corrected time in the
 * preference store, so they can be compared across runs.
 */
#include "game/state/TimeManager.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/core/Saturating.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "game/presentation/MyDebug.h"
#include "game/state/RSettings.h"
#include "services/DeviceClock.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"
#include "services/RemoteFetcher.h"
#include "services/ServerTimeQuery.h"

namespace ZT {

namespace {
// A type of its own, because the engine's State lookup is keyed by type.
struct UpdatedEvent {
  eng::Event<TimeManager*> event;
};
}  // namespace

eng::Event<TimeManager*>& TimeManager::OnTimeManagerUpdated() {
  return eng::Engine::Current().State<UpdatedEvent>().event;
}

static svc::PrefsStore& Store() { return *svc::Platform::Current().prefs; }

// The built-in server list, unless the settings name others (tests use loopback).
static std::string DefaultServerList() {
  eng::Settings& s = eng::Settings::Current();
  if (s.IsDefined("time.ntp-servers")) return s.Get("time.ntp-servers");
  return std::string(TimeManager::ANDROID_NTP_LIST);
}

static bool AnswerInFrame() {
  eng::Settings& s = eng::Settings::Current();
  return s.IsDefined("time.answer-in-frame") && s.GetBool("time.answer-in-frame");
}

void TimeManager::Initialize() {
  // A call during a running query is ignored. A call after completion starts over, and the timers
  // count as not ready again until it ends.
  if (_timeManagerUpdating) return;
  RSettings::SetDefault(kUseServerTime, USE_SERVER_TIME);
  RSettings::SetDefault(kNtpServersI, std::string_view(IOS_NTP_LIST));
  RSettings::SetDefault(kNtpServersA, std::string_view(DefaultServerList()));
  // Has to be cleared before either path starts, since InitTimeManagerWithServerTimeValue returns
  // at once while it is set.
  _timeManagerUpdated = false;
  _timeManagerUpdating = true;
  if (RSettings::GetBool(kUseServerTime))
    StartRoutine(NtpRoutine(), "NtpRoutine");
  else
    InitTimeManagerWithServerTimeValue(-1, -1);
}

eng::Routine TimeManager::NtpRoutine() {
  // The desktop follows the Android list.
  auto servers = RSettings::GetStringsArray(kNtpServersA);
  int32_t serverStamp = -1, deviceStamp = -1;
  if (servers) {
    // Empty entries go first so that they do not use up places under the cap.
    std::erase(*servers, std::string());
    if (servers->size() > kMaxServers) {
      eng::Log::Warning("TM: " + std::to_string(servers->size()) + " NTP servers listed; asking the first " +
                        std::to_string(kMaxServers));
      servers->resize(kMaxServers);
    }
    for (const std::string& host : *servers) {
      DebugLog("TM: GetNtpTime from server: " + host);
      // Off the main thread: each frame only looks whether the answer is in.
      const auto& makeFetcher = svc::Platform::Current().makeFetcher;
      const bool http = svc::ServerTimeQuery::IsHttp(host);
      // An HTTP host is given a fetcher if the platform can make one; any other host gets null.
      svc::ServerTimeQuery query =
          svc::ServerTimeQuery::Start(host, SERVER_TIMEOUT, http && makeFetcher ? makeFetcher() : nullptr);
      std::optional<svc::SntpResult> r;
      if (AnswerInFrame()) {
        // Headless: the answer lands in this frame, not a wall-clock-dependent one later.
        while (!(r = query.Poll())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } else {
        while (!(r = query.Poll())) co_await eng::next_frame();
      }
      if (r->ok) {
        serverStamp = r->serverStamp;
        // Taken as soon as the answer is seen, so that both stamps describe the same moment. If no
        // server answers, both stay at -1 and the device clock is used alone.
        deviceStamp = TimeIntervalSince1970();
        DebugLog("TM: GetNtpTime OK");
        break;  // completes in the frame the answer arrived
      }
      DebugLog("TM: GetNtpTime exception: " + r->error);
    }
  }
  _answeredByServer = serverStamp >= 0;
  InitTimeManagerWithServerTimeValue(serverStamp, deviceStamp);
}

void TimeManager::InitTimeManagerWithServerTimeValue(int32_t serverTimestamp, int32_t deviceTimestamp) {
  if (_timeManagerUpdated) return;
  if (deviceTimestamp < 0) deviceTimestamp = TimeIntervalSince1970();
  svc::PrefsStore& s = Store();
  // The highest device time seen at any initialisation, kept across runs. It only rises: with 1000
  // stored, a device time of 900 leaves it at 1000.
  int32_t mark = s.HasKey(kDeviceTime) ? s.GetInt(kDeviceTime) : 0;
  if (mark < deviceTimestamp) {
    s.SetInt(kDeviceTime, deviceTimestamp);
    mark = deviceTimestamp;
  }
  // With the mark at 1000 and a server time of 1060 the offset is 60; without a server time it is
  // 0.
  _serverTimeDelta = serverTimestamp < 0 ? 0 : eng::SaturatingSub(serverTimestamp, mark);
  // Both flags change before the queued resets run, because ResetTimeStampForKey would otherwise
  // queue the same keys again.
  _timeManagerUpdated = true;
  _timeManagerUpdating = false;
  std::vector<std::string> delayed;
  delayed.swap(_delayedResetKeys);
  for (const std::string& key : delayed) ResetTimeStampForKey(key, 0);
  s.Save();
  eng::Trace::Emit("time-ready").Add("delta", _serverTimeDelta).Add("source", serverTimestamp < 0 ? "device" : "ntp");
  OnTimeManagerUpdated().Invoke(this);
}

int32_t TimeManager::TimeIntervalSince1970() { return int32_t(svc::DeviceClock::UnixNow()); }

int32_t TimeManager::UnixTimeStamp(int64_t unixMilliseconds) {
  // Round half to even on whole seconds.
  int64_t q = unixMilliseconds / 1000, r = unixMilliseconds % 1000;
  // Division truncates toward zero, so a negative remainder is moved into 0 to 999 by lowering the
  // quotient. For -1500 this turns -1 and -500 into -2 and 500, and the tie stays at the even -2.
  // In the same way 2500 gives 2 and 3500 gives 4.
  if (r < 0) {
    r += 1000;
    --q;
  }
  if (r > 500 || (r == 500 && (q % 2 != 0))) ++q;
  return int32_t(q);
}

int32_t TimeManager::CurrentTime() const { return eng::SaturatingAdd(TimeIntervalSince1970(), _serverTimeDelta); }

int32_t TimeManager::CurrentDay() const {
  // Days are counted from 1970 and change at UTC midnight: 172799 is day 1 and 172800 is day 2.
  int32_t day = CurrentTime() / 86400;
  const_cast<TimeManager*>(this)->DebugLog("TM: currentDay: " + std::to_string(day));
  return day;
}

std::string TimeManager::GetKeyForDeviceTimeStamp(std::string_view key) {
  return std::string(kDeviceTimestamp) + std::string(key);
}

// A positive correction counts as 0, so a stamp cannot be set ahead of the current time. A
// correction of -30 makes the timer look 30 seconds old at once.
void TimeManager::ResetTimeStampForKey(std::string_view key, int timeCorrection) {
  if (!_timeManagerUpdated) {
    _delayedResetKeys.emplace_back(key);
    return;
  }
  Store().SetInt(GetKeyForDeviceTimeStamp(key), eng::SaturatingAdd(CurrentTime(), std::min(timeCorrection, 0)));
  Store().Save();
}

int TimeManager::ElapsedTimeForKey(std::string_view key) {
  if (!_timeManagerUpdated) {
    DebugLog("TM: TimeManager is not Updated");
    return -1;
  }
  std::string k = GetKeyForDeviceTimeStamp(key);
  // A timer that was never stamped reports the whole time since 1970, so any ordinary interval
  // counts as already over.
  if (!Store().HasKey(k)) return TimeIntervalSince1970();
  return eng::SaturatingSub(CurrentTime(), Store().GetInt(k));
}

// Gives the seconds left: for an interval of 300, an elapsed 100 leaves 200 and 400 leaves 0. A
// negative elapsed time, from a clock not ready or a stamp ahead of now, gives the full interval.
int TimeManager::FireTimeWithTimeInterval(int timeInterval, std::string_view key) {
  int e = ElapsedTimeForKey(key);
  if (e < 0) return timeInterval;
  if (e < timeInterval) return eng::SaturatingSub(timeInterval, e);
  return 0;
}

// A positive interval moves the stamp later and so lengthens the wait. Without a stamp nothing
// happens, and unlike a reset this does not call Save().
void TimeManager::ShiftTimestampForKey(int timeInterval, std::string_view key) {
  std::string k = GetKeyForDeviceTimeStamp(key);
  if (Store().HasKey(k)) Store().SetInt(k, eng::SaturatingAdd(Store().GetInt(k), timeInterval));
}

bool TimeManager::HasKey(std::string_view key) const { return Store().HasKey(GetKeyForDeviceTimeStamp(key)); }
void TimeManager::RemoveKey(std::string_view key) { Store().DeleteKey(GetKeyForDeviceTimeStamp(key)); }

// In every build: how the trusted time was found is what a player's report needs.
// A development line: through the debug log, so release discards it.
void TimeManager::DebugLog(std::string_view text) { MyDebug::Log(text); }

}  // namespace ZT
