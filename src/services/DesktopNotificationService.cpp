/*
 * Holds channels and pending notifications in memory and writes the whole schedule out after each
 * change. The constructor loads the saved schedule, Schedule appends to it, and Poll takes out
 * what has come due, saves, and only then hands it to the display. Without a display, entries are
 * still accepted, saved and dropped when due.
 */
#include "services/DesktopNotificationService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "signing/Utf8.h"

namespace svc {
namespace {

// Equal fire times fall back to the id, so two notifications for the same second come out in the
// order they were scheduled.
bool SoonerFirst(const ScheduledNotification& a, const ScheduledNotification& b) {
  return std::pair(a.notification.fireTime, a.id) < std::pair(b.notification.fireTime, b.id);
}

bool AllUtf8(const LocalNotification& n) {
  return IsValidUtf8(n.title) && IsValidUtf8(n.text) && IsValidUtf8(n.smallIcon) &&
         IsValidUtf8(n.largeIcon) && IsValidUtf8(n.channelId);
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(DesktopNotificationOptions options,
                                                       std::unique_ptr<NotificationDisplay> display)
    : options_(std::move(options)),
      schedule_(LoadNotificationSchedule(options_.schedulePath)),
      display_(std::move(display)) {
  // New ids start above the highest loaded one, so they cannot collide with an entry still
  // pending: loaded ids 3 and 7 make the next one 8.
  for (const ScheduledNotification& s : schedule_.notifications)
    nextId_ = std::max(nextId_, s.id + 1);
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty() || !IsValidUtf8(channel.id) || !IsValidUtf8(channel.name) ||
      !IsValidUtf8(channel.description)) {
    eng::Log::Warning(
        "Notifications: refused a channel without an id or with a text that is not UTF-8");
    return;
  }
  // Registering a known id replaces that channel in place instead of adding a second one.
  const auto same = std::find_if(schedule_.channels.begin(), schedule_.channels.end(),
                                 [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (same != schedule_.channels.end())
    *same = channel;
  else
    schedule_.channels.push_back(channel);
  Save();
}

std::optional<std::int64_t> DesktopNotificationService::Schedule(
    const LocalNotification& notification) {
  if (notification.title.empty() && notification.text.empty()) {
    eng::Log::Warning("Notifications: refused a notification without a title or text");
    return std::nullopt;
  }
  if (!AllUtf8(notification)) {
    eng::Log::Warning("Notifications: refused a notification with a text that is not UTF-8");
    return std::nullopt;
  }
  const std::int64_t id = nextId_++;
  schedule_.notifications.push_back({id, notification});
  Save();
  return id;
}

void DesktopNotificationService::CancelAll() {
  // Channels stay registered, and nextId_ is not reset, so cancelled ids are not handed out again
  // in this run.
  schedule_.notifications.clear();
  Save();
  if (display_) display_->CloseAll();
}

std::vector<ScheduledNotification> DesktopNotificationService::Scheduled() const {
  std::vector<ScheduledNotification> sorted = schedule_.notifications;
  std::sort(sorted.begin(), sorted.end(), SoonerFirst);
  return sorted;
}

void DesktopNotificationService::Poll(std::int64_t nowUnixSeconds) {
  if (display_) display_->Pump();
  std::vector<ScheduledNotification> due;
  // The predicate also collects what it removes. An entry due exactly now counts: at 100, a fire
  // time of 100 goes and 101 stays.
  std::erase_if(schedule_.notifications, [&](const ScheduledNotification& s) {
    if (s.notification.fireTime > nowUnixSeconds) return false;
    due.push_back(s);
    return true;
  });
  // Polls with nothing due end here, without a file write.
  if (due.empty()) return;
  Save();
  std::sort(due.begin(), due.end(), SoonerFirst);
  if (display_)
    for (const ScheduledNotification& s : due) display_->Show(ForDesktop(s.notification));
}

DesktopNotification DesktopNotificationService::ForDesktop(const LocalNotification& n) const {
  DesktopNotification shown{n.title, n.text, n.smallIcon, n.largeIcon};
  // An unregistered channel id leaves the default urgency; a registered one with importance 2
  // gives Low, with 3 the default.
  const auto channel =
      std::find_if(schedule_.channels.begin(), schedule_.channels.end(),
                   [&](const NotificationChannel& c) { return c.id == n.channelId; });
  // Android's low levels are quiet ones. Critical is for emergencies, never for a reminder.
  if (channel != schedule_.channels.end() && channel->importance < 3)
    shown.urgency = DesktopNotification::Urgency::Low;
  return shown;
}

void DesktopNotificationService::Save() const {
  SaveNotificationSchedule(options_.schedulePath, schedule_);
}

}  // namespace svc
