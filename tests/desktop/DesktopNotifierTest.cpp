/*
 * Runs the desktop notifier against a session bus that is absent, has a fake notification server,
 * has none, or never answers. Show and CloseAll may leave work pending, so the tests keep calling
 * Pump until the shown ids, the server's records or AwaitingAnswers reach the expected state. The
 * fake server is pumped in turn on the same thread. Captured log lines show that a missing desktop
 * costs one info line altogether, not one per notification.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "desktop/DesktopNotifier.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// mkdtemp writes the real name over the X's in pattern, so the string is the folder's path
// afterwards. An empty path means failure.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "bw-notify-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

int InfoLines(const eng::LogCapture& log) {
  int count = 0;
  for (const eng::LogLine& line : log.Lines()) count += line.level == eng::LogLevel::Info;
  return count;
}

// Low urgency, which the server receives as 0.
svc::DesktopNotification Reminder(const char* summary) {
  return {summary, "Come back", "icon_0", "icon_1", svc::DesktopNotification::Urgency::Low};
}

TEST(DesktopNotifierNoBus, ShowingWithoutASessionBusIsOneInfoLine) {
  const fs::path dir = MakeTempDir();
  const std::string bogus = "unix:path=" + (dir / "nobody-listens").string();
  struct Case {
    const char* name;
    const char* address;
    const char* runtimeDir;
  };
  // The cases keep bare pointers into bogus and dir, so both must outlive the loop.
  const Case cases[] = {
      {"address of a missing socket", bogus.c_str(), nullptr},
      {"no address, runtime folder without a bus", nullptr, dir.c_str()},
      {"nothing at all", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
    eng::LogCapture log;
    svc::DesktopNotifier notifier("Brinewick", "");
    notifier.Show(Reminder("one"));
    notifier.Pump();
    notifier.Show(Reminder("two"));
    notifier.CloseAll();
    notifier.Pump();
    // The connection is tried on a worker: its failure is known a few pumps later.
    for (int i = 0; i < 500 && notifier.AwaitingAnswers(); ++i) {
      // At most 500 waits of 2 ms, about a second. If the answer is still open then, the last
      // check below fails.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      notifier.Pump();
    }
    // Together these two allow one line in all, and it must be info; a second line of any level
    // fails.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(InfoLines(log), 1);
    EXPECT_TRUE(notifier.ShownIds().empty());
    EXPECT_FALSE(notifier.AwaitingAnswers());
  }
  fs::remove_all(dir);
}

class DesktopNotifierTest : public ::testing::Test {
 protected:
  // After a skip or a failed ASSERT the test body does not run, but TearDown does, so it has to
  // cope with members never filled in.
  void SetUp() override {
    if (!test::PrivateSessionBus::DaemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed; the desktop path is untested";
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    bus_ = std::make_unique<test::PrivateSessionBus>(dir_);
    ASSERT_FALSE(bus_->Address().empty()) << "the private bus did not start";
  }
  void TearDown() override {
    // The bus was started in dir_, so it is shut down before the folder is deleted.
    bus_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Lets both ends talk until `done`, for at most a few seconds.
  static bool Settle(svc::DesktopNotifier& notifier, test::FakeNotificationServer* server,
                     const std::function<bool()>& done) {
    // Up to 500 rounds of about 10 ms, some five seconds. Without a server a sleep takes the place
    // of its pump. The condition is asked once more at the end, so the last round counts too.
    for (int i = 0; i < 500 && !done(); ++i) {
      if (server)
        server->Pump(10);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      notifier.Pump();
    }
    return done();
  }

  fs::path dir_;
  std::unique_ptr<test::PrivateSessionBus> bus_;
};

TEST_F(DesktopNotifierTest, ShowsOnTheDesktopAndClosesWhatItShowed) {
  test::FakeNotificationServer server(bus_->Address());
  ASSERT_TRUE(server.Ok());
  svc::DesktopNotifier notifier("Brinewick", bus_->Address());
  notifier.Show(Reminder("first"));
  // No urgency is given, so the default applies, which the server should see as 1.
  svc::DesktopNotification plain{"second", "Your gift is ready", "", ""};
  notifier.Show(plain);
  ASSERT_TRUE(Settle(notifier, &server, [&] { return notifier.ShownIds().size() == 2; }));

  ASSERT_EQ(server.notified.size(), 2u);
  const auto& first = server.notified[0];
  EXPECT_EQ(first.appName, "Brinewick");
  EXPECT_EQ(first.summary, "first");
  EXPECT_EQ(first.body, "Come back");
  EXPECT_EQ(first.icon, "icon_0");
  EXPECT_EQ(first.image, "icon_1");
  EXPECT_EQ(first.urgency, 0);
  EXPECT_EQ(server.notified[1].image, "");
  EXPECT_EQ(server.notified[1].urgency, 1);
  // The ids are the server's answers, numbered from 41 by the fake.
  EXPECT_EQ(notifier.ShownIds(), (std::vector<std::uint32_t>{41, 42}));

  notifier.CloseAll();
  // The notifier forgets its ids at once, while the server hears of the closing after more
  // pumping.
  EXPECT_TRUE(notifier.ShownIds().empty());
  ASSERT_TRUE(Settle(notifier, &server, [&] { return server.closed.size() == 2; }));
  EXPECT_EQ(server.closed, (std::vector<std::uint32_t>{41, 42}));
}

TEST_F(DesktopNotifierTest, ClosedBeforeTheDesktopAnsweredIsClosedOnArrival) {
  test::FakeNotificationServer server(bus_->Address());
  ASSERT_TRUE(server.Ok());
  svc::DesktopNotifier notifier("Brinewick", bus_->Address());
  notifier.Show(Reminder("late"));
  // Nothing was pumped since Show, so no id is known yet. The close has to wait for the answer
  // that brings 41.
  notifier.CloseAll();
  ASSERT_TRUE(Settle(notifier, &server, [&] { return !server.closed.empty(); }));
  EXPECT_EQ(server.closed, (std::vector<std::uint32_t>{41}));
  EXPECT_TRUE(notifier.ShownIds().empty());
}

TEST_F(DesktopNotifierTest, ABusWithoutANotificationServerIsOneInfoLine) {
  svc::DesktopNotifier notifier("Brinewick", bus_->Address());
  eng::LogCapture log;
  notifier.Show(Reminder("one"));
  notifier.Show(Reminder("two"));
  // No server to pump: the wait ends when both calls have been given up, and they share one info
  // line.
  ASSERT_TRUE(Settle(notifier, nullptr, [&] { return !notifier.AwaitingAnswers(); }));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(InfoLines(log), 1);
  EXPECT_TRUE(notifier.ShownIds().empty());
}

TEST(DesktopNotifierSilentBus, ABusThatNeverAnswersHoldsNoCallAndKeepsTheNotificationQueued) {
  const fs::path dir = MakeTempDir();
  const fs::path path = dir / "silent";
  // Listens and never accepts: the kernel takes the connection, nobody does the handshake.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  {
    // The block destroys the notifier while the listener is still open. Closing the listener first
    // would end the wait that the destructor is meant to meet.
    eng::LogCapture log;
    svc::DesktopNotifier notifier("Brinewick", "unix:path=" + path.string());
    notifier.Show(Reminder("one"));
    // Some 100 ms for the worker to connect and get stuck in the handshake.
    for (int i = 0; i < 20; ++i) {
      notifier.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    notifier.Show(Reminder("two"));
    notifier.CloseAll();
    EXPECT_TRUE(notifier.AwaitingAnswers()) << "both wait for the handshake, which never ends";
    EXPECT_TRUE(notifier.ShownIds().empty());
    // Waiting is not yet a failure, so nothing may be logged.
    EXPECT_TRUE(log.Lines().empty());
  }  // the notifier goes while its worker still waits
  ::close(listener);
  fs::remove_all(dir);
}

TEST_F(DesktopNotifierTest, TextThatIsNotUtf8IsDroppedWithAWarning) {
  test::FakeNotificationServer server(bus_->Address());
  ASSERT_TRUE(server.Ok());
  svc::DesktopNotifier notifier("Brinewick", bus_->Address());
  eng::LogCapture log;
  // The byte 0xff never occurs in UTF-8. The space after it also ends the escape, since the b of
  // "bytes" would be read as another hex digit.
  notifier.Show({"bad \xff bytes", "body", "", ""});
  // The text is refused within Show itself, before any pump.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
  EXPECT_FALSE(notifier.AwaitingAnswers());
  notifier.Show(Reminder("fine"));
  ASSERT_TRUE(Settle(notifier, &server, [&] { return notifier.ShownIds().size() == 1; }));
  // One arrival in all, so the bad text never reached the server and did not block the next one.
  EXPECT_EQ(server.notified.size(), 1u);
}

}  // namespace
