#pragma once
// Local notifications on a desktop: the schedule lives in a JSON file in the data folder,
// and while the game runs, Poll hands what has come due to the display (the desktop's
// notification server) and drops it from the schedule. Nothing fires while the game is
// closed; the next launch cancels what was left, as the game does on every start.
#include <filesystem>
#include <memory>
#include <string>

#include "services/NotificationDisplay.h"
#include "services/NotificationScheduleFile.h"
#include "services/NotificationService.h"

namespace svc {

struct DesktopNotificationOptions {
  static constexpr const char* kFileName = "notifications.json";

  std::filesystem::path schedulePath;
};

class DesktopNotificationService : public NotificationService {
 public:
  // A null display keeps the schedule and shows nothing.
  DesktopNotificationService(DesktopNotificationOptions options, std::unique_ptr<NotificationDisplay> display);

  void RegisterChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> Channels() const override { return schedule_.channels; }
  std::optional<std::int64_t> Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Scheduled() const override;
  void Poll(std::int64_t nowUnixSeconds) override;

  const NotificationDisplay* Display() const { return display_.get(); }

 private:
  DesktopNotification ForDesktop(const LocalNotification& notification) const;
  void Save() const;

  DesktopNotificationOptions options_;
  NotificationSchedule schedule_;
  std::unique_ptr<NotificationDisplay> display_;
  std::int64_t nextId_ = 1;
};

}  // namespace svc
