#pragma once
// Trusted time: device UTC seconds corrected by an offset learned once per run from NTP
// servers or a board's /v1/time (one query at a time, polled each frame), and named timers kept as stored stamps. Before it is
// ready every timer reports its full length; restarts asked for early apply at completion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/gameplay/ZTSingleton.h"

namespace ZT {

class TimeManager : public ZTSingleton<TimeManager> {
 public:
  static constexpr bool USE_SERVER_TIME = true;
  static constexpr std::string_view ANDROID_NTP_LIST = "time.google.com time.cloudflare.com 0.pool.ntp.org";
  static constexpr std::string_view IOS_NTP_LIST = "time.apple.com time.google.com 1.pool.ntp.org";
  static constexpr int SERVER_TIMEOUT = 200;
  // A remote document can replace the list; more than this many hosts are not asked.
  static constexpr size_t kMaxServers = 16;
  static constexpr std::string_view kUseServerTime = "UseServerTime";
  static constexpr std::string_view kNtpServersI = "NtpServersI";
  static constexpr std::string_view kNtpServersA = "NtpServersA";
  static constexpr std::string_view kDeviceTime = "zt.tm.kdt";
  static constexpr std::string_view kDeviceTimestamp = "zt.tm.kts";

  // Raised once, when initialisation completes; the running session's.
  static eng::Event<TimeManager*>& OnTimeManagerUpdated();

  void Initialize();
  bool IsReady() const { return _timeManagerUpdated; }
  static int32_t TimeIntervalSince1970();
  // Seconds from 1970 to that many milliseconds since 1970, to the nearest second
  // (exact halves to the even second).
  static int32_t UnixTimeStamp(int64_t unixMilliseconds);
  int32_t CurrentTime() const;
  int32_t CurrentDay() const;

  void ResetTimeStampForKey(std::string_view key, int timeCorrection);
  int ElapsedTimeForKey(std::string_view key);
  int FireTimeWithTimeInterval(int timeInterval, std::string_view key);
  void ShiftTimestampForKey(int timeInterval, std::string_view key);
  bool HasKey(std::string_view key) const;
  void RemoveKey(std::string_view key);
  static std::string GetKeyForDeviceTimeStamp(std::string_view key);
  void InitTimeManagerWithServerTimeValue(int32_t serverTimestamp, int32_t deviceTimestamp);

  // Diagnostic hook: the texts go to the log, in every build.
  void DebugLog(std::string_view text);

  int32_t serverTimeDelta() const { return _serverTimeDelta; }
  bool isUpdating() const { return _timeManagerUpdating; }

 private:
  eng::Routine NtpRoutine();

  bool _timeManagerUpdated = false;
  bool _timeManagerUpdating = false;
  int32_t _serverTimeDelta = 0;
  std::vector<std::string> _delayedResetKeys;
  bool _answeredByServer = false;
};

}  // namespace ZT
