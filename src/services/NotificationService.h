#pragma once
// The platform's local-notification service as the game uses it: channels, notifications
// scheduled for a moment in the future, and cancelling all of the application's ones.
// Poll, once a frame on the main thread, delivers what has come due.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace svc {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 0 none .. 5 max; 3 is the default level
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string channelId;
  std::int64_t fireTime = 0;  // unix seconds

  bool operator==(const LocalNotification&) const = default;
};

struct ScheduledNotification {
  std::int64_t id = 0;
  LocalNotification notification;

  bool operator==(const ScheduledNotification&) const = default;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Registering an id again updates its name, description and importance.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::vector<NotificationChannel> Channels() const = 0;

  // The id of the scheduled notification; empty (and a log line) when it was refused.
  virtual std::optional<std::int64_t> Schedule(const LocalNotification& notification) = 0;

  // Cancels what is scheduled and takes down what was shown.
  virtual void CancelAll() = 0;

  // What is still to come, soonest first.
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;

  virtual void Poll(std::int64_t nowUnixSeconds) = 0;
};

}  // namespace svc
