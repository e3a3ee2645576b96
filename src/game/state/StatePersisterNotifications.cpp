// Local notifications: the return reminders and the chest reminder, scheduled only when
// the player has allowed them in the game's settings.
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/state/APLNotifications.h"
#include "game/state/StatePersister.h"

// The reminder methods below all schedule through here, so this one check of the player's setting
// covers them.
void StatePersister::ScheduleLocalNotification(std::string_view text, double timeInSecondsLeft) {
  if (!NotificationsEnabledByUser()) return;
  APLNotifications::ScheduleNotification(text, timeInSecondsLeft);
}

// Asks for one reminder per configured hour, each with its own random phrase, and cancels nothing
// beforehand. An empty hour list schedules nothing.
void StatePersister::SetReturnNotifications() {
  eng::Random& rng = gameObject().engine().random();
  for (int hours : NotificationHours()) {
    // The phrase count is passed as the upper bound, so Range must exclude it, and the table must
    // not be empty.
    std::string_view phrase = Constants::kReturnPhrases[size_t(rng.Range(0, int(Constants::kReturnPhrases.size())))];
    // Hours become seconds, so 24 gives 86400.0; converting to double first keeps a large remote
    // hour from overflowing int.
    ScheduleLocalNotification(phrase, double(hours) * 3600.0);
  }
}

void StatePersister::SetChestNotification(int timeLeft) {
  eng::Random& rng = gameObject().engine().random();
  std::string_view phrase = Constants::kChestPhrases[size_t(rng.Range(0, int(Constants::kChestPhrases.size())))];
  ScheduleLocalNotification(phrase, timeLeft);
}

void StatePersister::AskForNotifications() {
  if (NotificationsEnabledByUser()) APLNotifications::RegisterForNotifications();
}

void StatePersister::ClearNotifications() { APLNotifications::CancelAllNotifications(); }

bool StatePersister::NotificationEnabledInSystem() const { return APLNotifications::NotificationsEnabled(); }
