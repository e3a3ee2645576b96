/*
 * Checks when reminders are scheduled and cancelled as the app is paused, resumed and launched
 * again. The tests read the notification service's schedule and turn its fire times into delays
 * from now. Return reminders come from pausing the app, chest reminders from a direct call, and
 * both depend on the user's switch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/Constants.h"
#include "services/NotificationService.h"
#include "services/RemoteValues.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;

struct NotificationsTest : SessionFixture {
  std::vector<svc::ScheduledNotification> Scheduled() { return session->platform().notifications->Scheduled(); }
  // Sorted so that tests can index delays by length, whatever order the service lists them in.
  std::vector<int64_t> Delays() {
    std::vector<int64_t> out;
    int64_t now = svc::DeviceClock::UnixNow();
    for (auto& n : Scheduled()) out.push_back(n.notification.fireTime - now);
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool IsOneOf(const std::string& text, auto& table) {
    return std::find(table.begin(), table.end(), text) != table.end();
  }
};

TEST_F(NotificationsTest, PauseSchedulesReturnRemindersAndResumeCancelsThem) {
  Launch();
  Frames(1);
  engine().SetApplicationPaused(true);
  std::vector<int64_t> delays = Delays();
  ASSERT_EQ(delays.size(), 4u);
  const int64_t hours[] = {24, 48, 72, 168};
  // For example, 24 hours is 86400 s; the 2 s allowed cover the clock moving on between scheduling
  // and reading.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(delays[i], hours[i] * 3600, 2);
  for (auto& n : Scheduled()) {
    EXPECT_TRUE(IsOneOf(n.notification.text, Constants::kReturnPhrases)) << n.notification.text;
    EXPECT_EQ(n.notification.title, "Brinewick");
    EXPECT_EQ(n.notification.channelId, "channel_id");
    EXPECT_EQ(n.notification.smallIcon, "icon_0");
  }
  engine().SetApplicationPaused(false);
  EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationsTest, SwitchOffOrNoHoursScheduleNothing) {
  Launch();
  Frames(1);
  sp().SetNotificationsEnabledByUser(false);
  engine().SetApplicationPaused(true);
  // The switch has to stop a chest reminder as well as the return reminders of the pause.
  sp().SetChestNotification(3600);
  EXPECT_TRUE(Scheduled().empty());
  engine().SetApplicationPaused(false);

  sp().SetNotificationsEnabledByUser(true);
  // An empty list of hours schedules nothing even with the switch on again.
  ASSERT_TRUE(session->platform().remote->LoadDocument(R"({"NotificationHours": "[]"})"));
  engine().SetApplicationPaused(true);
  EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationsTest, ChestRemindersUseChestPhrasesAndALaunchCancelsLeftovers) {
  Launch();
  Frames(1);
  sp().SetChestNotification(3600);
  sp().SetChestNotification(3600 + 14400);
  EXPECT_EQ(Delays().size(), 2u);
  EXPECT_NEAR(Delays()[1], 18000, 2);
  for (auto& n : Scheduled()) EXPECT_TRUE(IsOneOf(n.notification.text, Constants::kChestPhrases));

  // Killed in the background: the next launch starts from an empty schedule.
  engine().SetApplicationPaused(true);
  // The pause above added return reminders to the two chest ones, and no resume came to cancel
  // them, so the launch has to clear both kinds.
  Launch();
  Frames(1);
  EXPECT_TRUE(Scheduled().empty());
}

}  // namespace
