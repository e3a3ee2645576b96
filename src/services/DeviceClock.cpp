#include "services/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

#include "services/Platform.h"

namespace svc {
namespace {
std::atomic<int64_t> g_offset{0};
}

int64_t DeviceClock::UnixNow() {
  using namespace std::chrono;
  const Platform* platform = Platform::CurrentOrNull();
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + g_offset.load() +
         (platform ? platform->clockOffsetSeconds : 0);
}

int DeviceClock::LocalDayOfMonth() {
  std::time_t t = std::time_t(UnixNow());
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_mday;
}

void DeviceClock::SetOffsetSeconds(int64_t offset) { g_offset = offset; }
int64_t DeviceClock::OffsetSeconds() { return g_offset; }

}  // namespace svc
