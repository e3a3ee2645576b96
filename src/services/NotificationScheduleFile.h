#pragma once
// The notification schedule as a JSON file in the data folder, so that what was scheduled
// before the game closed is still known (and cancellable) at the next launch.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/NotificationService.h"

namespace svc {

struct NotificationSchedule {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> notifications;
};

// A missing file is an empty schedule. A damaged file is logged and read as empty; entries
// that make no sense are logged and left out.
NotificationSchedule LoadNotificationSchedule(const std::filesystem::path& path);
// The same from the file's text; `origin` names it in the log lines.
NotificationSchedule ParseNotificationSchedule(std::string_view text, const std::string& origin);

// Writes a temporary file, flushes it and renames it over the old one, so a crash leaves
// either the old schedule or the new one. False, with a log line, when it could not.
bool SaveNotificationSchedule(const std::filesystem::path& path,
                              const NotificationSchedule& schedule);

}  // namespace svc
