/*
 * Works out the present second from a base, real or held, plus two offsets; the process-wide
 * values are atomics, so threads may set and read them.
 */
#include "services/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

#include "services/Platform.h"

namespace svc {
namespace {
std::atomic<int64_t> g_offset{0};
std::atomic<int64_t> g_held{0};  // 0: the clock runs
}

int64_t DeviceClock::UnixNow() {
  using namespace std::chrono;
  const Platform* platform = Platform::CurrentOrNull();
  const int64_t held = g_held.load();
  // Offsets still apply to a held clock: held at 1000 with offsets 60 and -10, the result is 1050.
  const int64_t wall = held ? held : duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  return wall + g_offset.load() + (platform ? platform->clockOffsetSeconds : 0);
}

int DeviceClock::LocalDayOfMonth() {
  std::time_t t = std::time_t(UnixNow());
  std::tm local{};
  // localtime_r fills our own buffer, not one shared between threads.
  localtime_r(&t, &local);
  return local.tm_mday;
}

void DeviceClock::SetOffsetSeconds(int64_t offset) { g_offset = offset; }
void DeviceClock::HoldAt(int64_t unixSeconds) { g_held = unixSeconds; }
void DeviceClock::Release() { g_held = 0; }
int64_t DeviceClock::OffsetSeconds() { return g_offset; }

}  // namespace svc
