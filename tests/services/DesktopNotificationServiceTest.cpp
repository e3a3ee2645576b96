/*
 * Exercises the local notification service: scheduling, refusal of bad text, channels, persistence
 * across restarts, polling for due entries and display over D-Bus. Each test has a schedule file
 * in its own temporary folder, which the fixture can also load without the service, so that memory
 * and disk can be compared. Poll is handed the current time by the test, so what is due does not
 * depend on the machine's clock. Bus results arrive some polls later, so tests that need them loop
 * for a bounded number of rounds. The last test talks to a fake notification server on a private
 * bus.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/TempFolder.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/DesktopNotifier.h"
#include "engine/core/Log.h"
#include "services/DesktopNotificationService.h"
#include "services/NotificationScheduleFile.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"

namespace {

namespace fs = std::filesystem;

// Fire times and Poll stamps are offsets from this one base, so due or not due is settled by
// arithmetic.
constexpr std::int64_t kNow = 1'700'000'000;

// Fields are filled by position. The last test sees the first as summary, text as body, icon_0 as
// icon and icon_1 as image.
svc::LocalNotification Reminder(const char* text, std::int64_t fireTime) {
  return {"Brinewick", text, "icon_0", "icon_1", "channel_id", fireTime};
}

// Keeps the order of the schedule, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::string> Texts(const std::vector<svc::ScheduledNotification>& scheduled) {
  std::vector<std::string> texts;
  for (const auto& s : scheduled) texts.push_back(s.notification.text);
  return texts;
}

class DesktopNotificationServiceTest : public ::testing::Test {
 protected:

  // Gives the same path at every call: a second service built from it opens the file the first one
  // wrote, which is how these tests play a restart.
  svc::DesktopNotificationOptions Options() const { return {dir_ / svc::DesktopNotificationOptions::kFileName}; }
  // A bus address nobody listens on keeps these tests off the desktop.
  std::unique_ptr<svc::DesktopNotifier> Display(std::string busAddress = {}) const {
    if (busAddress.empty()) busAddress = "unix:path=" + (dir_ / "no-bus").string();
    return std::make_unique<svc::DesktopNotifier>("Brinewick", busAddress);
  }
  // Loads the file afresh at each call and bypasses the service, so it shows what a restart would
  // find.
  std::vector<svc::ScheduledNotification> OnDisk() const {
    return svc::LoadNotificationSchedule(dir_ / svc::DesktopNotificationOptions::kFileName)
        .notifications;
  }

  testing_support::TempFolder folder_{"notif"};
  // Initialised from folder_, so it must stay declared after it.
  fs::path dir_ = folder_.path();
};

TEST_F(DesktopNotificationServiceTest, ScheduleIsKeptOnDiskSoonestFirstAcrossRestarts) {
  {
    svc::DesktopNotificationService service(Options(), Display());
    // Ids follow the order of the Schedule calls, not the fire times: "later" gets 1 and "sooner"
    // gets 2, though "sooner" is listed first.
    EXPECT_EQ(service.Schedule(Reminder("later", kNow + 7200)), 1);
    EXPECT_EQ(service.Schedule(Reminder("sooner", kNow + 3600)), 2);
    EXPECT_EQ(Texts(service.Scheduled()), (std::vector<std::string>{"sooner", "later"}));
  }
  svc::DesktopNotificationService service(Options(), Display());
  const auto scheduled = service.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].id, 2);
  EXPECT_EQ(scheduled[0].notification, Reminder("sooner", kNow + 3600));
  EXPECT_EQ(service.Schedule(Reminder("third", kNow + 60)), 3);  // ids go on after a restart
}

TEST_F(DesktopNotificationServiceTest, BadRequestsAreRefusedWithOneWarningEach) {
  svc::DesktopNotificationService service(Options(), Display());
  // The first has neither title nor text. In the second, \xc3 opens a two-byte UTF-8 sequence that
  // never ends; in the third, \xff, which is not valid anywhere in UTF-8, sits in an icon field.
  const svc::LocalNotification refused[] = {
      {"", "", "icon_0", "icon_1", "channel_id", kNow},
      {"Brinewick", "broken \xc3", "", "", "", kNow},
      {"Brinewick", "fine", "\xff", "", "", kNow},
  };
  for (const auto& notification : refused) {
    // A new capture for each request, so the count below belongs to that request alone.
    eng::LogCapture log;
    EXPECT_EQ(service.Schedule(notification), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
  }
  eng::LogCapture log;
  service.RegisterChannel({"", "No id", "", 3});
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(service.Channels().empty());
}

TEST_F(DesktopNotificationServiceTest, ChannelsAreRememberedAndUpdatedById) {
  {
    svc::DesktopNotificationService service(Options(), Display());
    service.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    // The same id again updates the entry in place: "Renamed" stays first and the list ends with
    // two channels, not three.
    service.RegisterChannel({"channel_id", "Renamed", "Generic notifications", 2});
    service.RegisterChannel({"other", "Other", "", 4});
  }
  svc::DesktopNotificationService service(Options(), Display());
  const auto channels = service.Channels();
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].name, "Renamed");
  EXPECT_EQ(channels[0].importance, 2);
  EXPECT_EQ(channels[1].id, "other");
}

TEST_F(DesktopNotificationServiceTest, CancelAllEmptiesMemoryAndFileButKeepsChannels) {
  svc::DesktopNotificationService service(Options(), Display());
  service.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
  service.Schedule(Reminder("a", kNow + 10));
  service.Schedule(Reminder("b", kNow + 20));
  service.CancelAll();
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(OnDisk().empty());
  // A fresh service reads the file again, which shows that the channel outlived CancelAll on disk
  // and not just in memory.
  EXPECT_EQ(svc::DesktopNotificationService(Options(), Display()).Channels().size(), 1u);
}

TEST_F(DesktopNotificationServiceTest, PollTakesWhatIsDueAndKeepsWhatIsNot) {
  svc::DesktopNotificationService service(Options(), Display());
  // The three stamps straddle the limit: an entry is due when its fire time is at or before the
  // polled time, so kNow - 5 and kNow go and kNow + 1 stays.
  service.Schedule(Reminder("past", kNow - 5));
  service.Schedule(Reminder("now", kNow));
  service.Schedule(Reminder("future", kNow + 1));
  eng::LogCapture log;
  service.Poll(kNow);
  // Due entries leave memory and file within Poll itself, before the outcome on the bus is known,
  // so a failed display does not bring them back.
  EXPECT_EQ(Texts(service.Scheduled()), (std::vector<std::string>{"future"}));
  EXPECT_EQ(Texts(OnDisk()), (std::vector<std::string>{"future"}));
  // The bus is tried on a worker: its absence is known a few polls later.
  for (int i = 0; i < 500 && log.Lines().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    service.Poll(kNow);
  }
  EXPECT_EQ(log.Lines().size(), 1u);  // no bus here, said once
  service.Poll(kNow + 1);
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DesktopNotificationServiceTest, WithoutADisplayWhatIsDueLeavesTheScheduleUnshown) {
  // With no display at all not even the missing bus is reported, unlike the test above: the log
  // stays empty to the end.
  svc::DesktopNotificationService service(Options(), nullptr);
  service.Schedule(Reminder("now", kNow));
  service.Schedule(Reminder("future", kNow + 1));
  eng::LogCapture log;
  service.Poll(kNow);
  EXPECT_EQ(Texts(OnDisk()), (std::vector<std::string>{"future"}));
  service.CancelAll();
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DesktopNotificationServiceTest, DamagedScheduleFileStartsEmptyAndIsReplacedOnSave) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the service opens the file.
  std::ofstream(dir_ / svc::DesktopNotificationOptions::kFileName) << "\x01not json";
  // Must come before the service, which reads the file and logs the damage while it is
  // constructed.
  eng::LogCapture log;
  svc::DesktopNotificationService service(Options(), Display());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(service.Scheduled().empty());
  // Nothing was read from the damaged file, so ids start again at 1.
  EXPECT_EQ(service.Schedule(Reminder("fresh", kNow + 5)), 1);
  EXPECT_EQ(Texts(OnDisk()), (std::vector<std::string>{"fresh"}));
}

TEST_F(DesktopNotificationServiceTest, DueNotificationsReachTheDesktopAndCancelAllTakesThemDown) {
  if (!test::PrivateSessionBus::DaemonInstalled())
    GTEST_SKIP() << "dbus-daemon is not installed; the desktop path is untested";
  test::PrivateSessionBus bus(dir_);
  ASSERT_FALSE(bus.Address().empty());
  test::FakeNotificationServer server(bus.Address());
  ASSERT_TRUE(server.Ok());

  std::unique_ptr<svc::DesktopNotifier> display = Display(bus.Address());
  // The move below hands over the pointer, not the object, so this reference stays valid as long
  // as the service keeps its display.
  const svc::DesktopNotifier& notifier = *display;
  svc::DesktopNotificationService service(Options(), std::move(display));
  service.RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 2});
  service.Schedule(Reminder("The sharks are waiting", kNow));
  service.Schedule(Reminder("Not yet", kNow + 3600));
  service.Poll(kNow);
  // Both ends are driven from this thread: Pump lets the server answer and Poll lets the service
  // go on. Waiting for a shown id, not just for a received request, matters because CancelAll
  // needs that id to take the notification down.
  for (int i = 0; i < 500 && notifier.ShownIds().empty(); ++i) {
    server.Pump(10);
    service.Poll(kNow);
  }
  // Repeated polls at the same kNow send the due entry once.
  ASSERT_EQ(server.notified.size(), 1u);
  EXPECT_EQ(server.notified[0].appName, "Brinewick");
  EXPECT_EQ(server.notified[0].summary, "Brinewick");
  EXPECT_EQ(server.notified[0].body, "The sharks are waiting");
  EXPECT_EQ(server.notified[0].icon, "icon_0");
  EXPECT_EQ(server.notified[0].image, "icon_1");
  EXPECT_EQ(server.notified[0].urgency, 0);  // a low-importance channel
  EXPECT_EQ(Texts(service.Scheduled()), (std::vector<std::string>{"Not yet"}));

  service.CancelAll();
  for (int i = 0; i < 500 && server.closed.empty(); ++i) server.Pump(10);
  EXPECT_EQ(server.closed, (std::vector<std::uint32_t>{server.notified[0].id}));
  EXPECT_TRUE(service.Scheduled().empty());
}

}  // namespace
