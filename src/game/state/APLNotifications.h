/*
 * A stateless set of static calls; the channel id and the title live here as constants so that
 * registering and scheduling use the same values.
 */
#pragma once
// Adapts the game's reminders to the platform's local-notification service.
#include <string_view>

class APLNotifications {
 public:
  static constexpr std::string_view kAndroidChannelIDKey = "channel_id";
  static constexpr std::string_view kCategoryIdentifier = "category_a";
  static constexpr std::string_view kThreadIdentifier = "thread1";
  static constexpr std::string_view kNotificationKey = "Notif";
  static constexpr std::string_view kiconFileName = "";
  static constexpr std::string_view kAppDisplayName = "Brinewick";

  static void RegisterForNotifications();
  // A fixed answer: neither the platform nor the player's stored choice is consulted.
  static bool NotificationsEnabled() { return true; }
  static void ScheduleNotification(std::string_view alertBody, double timeOffsetSeconds);
  static void CancelAllNotifications();
};
