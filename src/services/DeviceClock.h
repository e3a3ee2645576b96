#pragma once
// The device's wall clock. An offset moves it the way a player moving the phone's clock
// would: the running session's (Platform::clockOffsetSeconds, from a setting) plus the
// process's (tests).
#include <cstdint>

namespace svc {

class DeviceClock {
 public:
  // Seconds since 1970 UTC, offset applied.
  static int64_t UnixNow();
  // Day of the month (1..31) of the local calendar date now.
  static int LocalDayOfMonth();
  static void SetOffsetSeconds(int64_t offset);
  // Stops the wall clock at this second (before offsets) until Release: for tests whose
  // timers must not see a second tick by under a busy machine.
  static void HoldAt(int64_t unixSeconds);
  static void Release();
  static int64_t OffsetSeconds();
};

}  // namespace svc
