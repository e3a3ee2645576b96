/*
 * Passes reminders to the platform's notification service, which is looked up again on every call,
 * so registering and scheduling do nothing when there is no platform or service. Scheduled
 * reminders carry the same channel id that registration uses.
 */
#include "game/state/APLNotifications.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "services/DeviceClock.h"
#include "services/NotificationService.h"
#include "services/Platform.h"

static svc::NotificationService* Service() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->notifications.get() : nullptr;
}

void APLNotifications::RegisterForNotifications() {
  if (auto* s = Service())
    s->RegisterChannel({std::string(kAndroidChannelIDKey), "Default Channel", "Generic notifications", 3});
}

void APLNotifications::ScheduleNotification(std::string_view alertBody, double timeOffsetSeconds) {
  svc::NotificationService* s = Service();
  if (!s) return;
  svc::LocalNotification n;
  n.title = std::string(kAppDisplayName);
  n.text = std::string(alertBody);
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  n.channelId = std::string(kAndroidChannelIDKey);
  // llround rounds halves away from zero, so an offset of 89.5 fires 90 seconds from now.
  n.fireTime = svc::DeviceClock::UnixNow() + int64_t(std::llround(timeOffsetSeconds));
  if (s->Schedule(n))
    eng::Trace::Emit("notification-scheduled").Add("in", int(std::llround(timeOffsetSeconds))).Add("text", n.text);
}

void APLNotifications::CancelAllNotifications() {
  if (auto* s = Service()) s->CancelAll();
  // Emitted even when there was no service to cancel on.
  eng::Trace::Emit("notifications-cancelled");
}
