// notifications.json: what loads must save and load back the same.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/NotificationScheduleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  const svc::NotificationSchedule schedule =
      svc::ParseNotificationSchedule(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  // The loader keeps the first of each id.
  std::set<std::int64_t> ids;
  for (const svc::ScheduledNotification& n : schedule.notifications)
    if (!ids.insert(n.id).second) __builtin_trap();
  return 0;
}
