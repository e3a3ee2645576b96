/*
 * Runs small UDP servers on loopback that answer time queries with prepared bytes, and checks the
 * clock offset, the readiness and the named timers that come out of them. Server lists and remote
 * switches are set before Launch, because the launch starts the query. The query runs on a worker,
 * but its answer is taken in by a frame, so tests keep running frames until the manager is ready.
 * Before that, timers give provisional answers; if no server gives a usable reply, the device
 * clock is used with an offset of 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"

#include "game/state/TimeManager.h"
#include "services/PrefsStore.h"
#include "support/LoopbackUdpServer.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;
using Bytes = test::LoopbackUdpServer::Bytes;

// A server reply whose transmit time is `unixSeconds`.
Bytes Reply(int64_t unixSeconds, uint8_t mode = 4) {
  Bytes b(48, 0);
  b[0] = uint8_t(0x20 | mode);  // version 4, given mode
  b[1] = 2;                     // stratum
  // NTP counts seconds from 1900 and Unix time from 1970; the constant is the distance between
  // them. Unix 1700000000 becomes 3908988800, which still fits in 32 bits.
  uint32_t ntp = uint32_t(unixSeconds + 2208988800LL);
  // The seconds of the transmit time sit in bytes 40 to 43, highest byte first, so the shifts are
  // 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) b[40 + i] = uint8_t(ntp >> (24 - 8 * i));
  return b;
}

struct TimeManagerTest : SessionFixture {
  ZT::TimeManager& tm() { return *ZT::TimeManager::Instance(); }
  void Servers(const std::string& list) { eng::Settings::Global().SetCommandLine("time.ntp-servers", list); }
  // Queries run on a worker, so readiness comes after real time, not after a frame count.
  bool FramesUntilReady(double realSeconds = 5) {
    // A steady clock keeps the deadline independent of changes to the system time.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!tm().IsReady() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return tm().IsReady();
  }
};

TEST_F(TimeManagerTest, FirstAnsweringServerSetsTheOffset) {
  int64_t trusted = svc::DeviceClock::UnixNow() + 3600;
  test::LoopbackUdpServer silent([](const Bytes&) { return std::nullopt; });
  test::LoopbackUdpServer good([&](const Bytes& req) -> std::optional<Bytes> {
    // Answers only a full 48-byte request whose first byte says version 3, client mode. A
    // malformed query would get no reply, so this test checks the request as well.
    if (req.size() != 48 || req[0] != 0x1B) return std::nullopt;
    return Reply(trusted);
  });
  Servers(silent.HostPort() + " " + good.HostPort());
  Launch();
  Frames(1);
  EXPECT_FALSE(tm().IsReady()) << "the silent host is still being asked";
  // While not ready, the whole interval is reported as remaining and the elapsed time is -1, so a
  // gift cannot appear due before the time is known.
  EXPECT_EQ(tm().FireTimeWithTimeInterval(14400, "LocalFreeGiftKey"), 14400);
  EXPECT_EQ(tm().ElapsedTimeForKey("LocalFreeGiftKey"), -1);
  ASSERT_TRUE(FramesUntilReady());
  EXPECT_NEAR(tm().serverTimeDelta(), 3600, 1);
  EXPECT_EQ(tm().FireTimeWithTimeInterval(14400, "LocalFreeGiftKey"), 0) << "never started: run out";
  // The silent server is asked once and then passed over, not retried.
  EXPECT_EQ(silent.Requests().size(), 1u);
}

TEST_F(TimeManagerTest, HostileRepliesFallBackToTheDeviceClock) {
  test::LoopbackUdpServer shortReply([](const Bytes&) { return Bytes(20, 1); });
  test::LoopbackUdpServer clientMode([](const Bytes&) { return Reply(1700000000, 3); });
  test::LoopbackUdpServer zeroTime([](const Bytes&) {
    Bytes b(48, 0);
    // Version 4 and server mode, with a valid stratum below, so the zero transmit time is the only
    // thing left to refuse.
    b[0] = 0x24;
    b[1] = 2;
    return b;
  });
  Servers(shortReply.HostPort() + " " + clientMode.HostPort() + " " + zeroTime.HostPort());
  Launch();
  ASSERT_TRUE(FramesUntilReady());
  EXPECT_EQ(tm().serverTimeDelta(), 0);
  EXPECT_EQ(tm().CurrentTime(), ZT::TimeManager::TimeIntervalSince1970());
}

TEST_F(TimeManagerTest, ServerTimeSwitchedOffAsksNobody) {
  test::LoopbackUdpServer server([](const Bytes&) { return Reply(1700000000); });
  Servers(server.HostPort());
  SetRemote(R"({"UseServerTime": 0})");
  Launch();
  Frames(1);
  EXPECT_TRUE(tm().IsReady());
  // This server would have answered, so an empty request list shows that no query was sent at all.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TimeManagerTest, HighWaterMarkKeepsTheLatestDeviceTime) {
  int64_t now = svc::DeviceClock::UnixNow();
  test::LoopbackUdpServer server([&](const Bytes&) { return Reply(now + 10); });
  eng::Settings::Global().SetCommandLine("clock.offset-seconds", "86400");  // clock moved a day ahead
  Launch();
  Frames(1);
  svc::PrefsStore& store = *session->platform().prefs;
  EXPECT_NEAR(store.GetInt("zt.tm.kdt"), now + 86400, 2);

  eng::Settings::Global().SetCommandLine("clock.offset-seconds", "0");  // and back
  Servers(server.HostPort());
  Launch();
  ASSERT_TRUE(FramesUntilReady());
  EXPECT_NEAR(session->platform().prefs->GetInt("zt.tm.kdt"), now + 86400, 2);
  // The server says now + 10 and the mark stands at now + 86400, so the offset is about -86390
  // although the device clock itself is right again.
  EXPECT_NEAR(tm().serverTimeDelta(), 10 - 86400, 2) << "offset is measured against the mark";
}

TEST_F(TimeManagerTest, TimersRestartEarlyAtCompletionAndCorrectOnlyBackwards) {
  test::LoopbackUdpServer silent([](const Bytes&) { return std::nullopt; });
  Servers(silent.HostPort());
  Launch();
  Frames(1);  // the launch starts the query; this frame's attempt times out
  ASSERT_FALSE(tm().IsReady());
  // Not ready yet, so this call creates no key. The timer starts when the manager becomes ready,
  // at 0 elapsed seconds and not at 500.
  tm().ResetTimeStampForKey("Gift", -500);
  EXPECT_FALSE(tm().HasKey("Gift"));
  ASSERT_TRUE(FramesUntilReady());
  EXPECT_TRUE(tm().HasKey("Gift"));
  EXPECT_NEAR(tm().ElapsedTimeForKey("Gift"), 0, 1) << "the early correction is dropped";

  // A negative correction puts the start into the past: 60 seconds count as already elapsed.
  tm().ResetTimeStampForKey("Gift", -60);
  EXPECT_NEAR(tm().ElapsedTimeForKey("Gift"), 60, 1);
  // A positive correction does not put the start into the future; the timer reads 0 elapsed and
  // has its full 100 seconds to run.
  tm().ResetTimeStampForKey("Gift", 60);
  EXPECT_NEAR(tm().ElapsedTimeForKey("Gift"), 0, 1);
  EXPECT_NEAR(tm().FireTimeWithTimeInterval(100, "Gift"), 100, 1);
  // Shifting moves the existing stamp. Taking it 100 seconds back uses up the whole interval of
  // 100, so nothing remains.
  tm().ShiftTimestampForKey(-100, "Gift");
  EXPECT_EQ(tm().FireTimeWithTimeInterval(100, "Gift"), 0);
  tm().RemoveKey("Gift");
  EXPECT_FALSE(tm().HasKey("Gift"));
}

// The TM lines are development lines (a release log has none: RunnerTest); a dev build
// shows which frame took the answer in.
TEST_F(TimeManagerTest, CompletesInTheFrameTheAnswerArrives) {
  eng::LogCapture log;
  const int64_t trusted = svc::DeviceClock::UnixNow() + 60;
  test::LoopbackUdpServer good([trusted](const Bytes&) { return Reply(trusted); });
  Servers(good.HostPort());
  Launch();
  // Frame by frame: the frame that takes the answer in ("OK") is the one that completes.
  bool answered = false;
  // The loop ends on the very frame that logged the answer and runs no other after it, so the
  // readiness check below is about that same frame.
  for (int i = 0; i < 5000 && !answered; ++i) {
    Frames(1);
    answered = log.Contains("TM: GetNtpTime OK");
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(answered);
  EXPECT_TRUE(tm().IsReady()) << "no frame of waiting after the answer";
  EXPECT_NEAR(tm().serverTimeDelta(), 60, 1);
  EXPECT_TRUE(log.Contains("TM: GetNtpTime from server: " + good.HostPort()));
}

TEST_F(TimeManagerTest, AFailedQueryIsLoggedAndAListOfMoreThanSixteenIsCut) {
  eng::LogCapture log;
  test::LoopbackUdpServer shortReply([](const Bytes&) { return Bytes(20, 1); });
  std::string list;
  // The same address 40 times over: repeated entries are not merged, so the one server can count
  // how many of them were asked.
  for (int i = 0; i < 40; ++i) list += shortReply.HostPort() + " ";
  SetRemote(R"({"NtpServersA": ")" + list + R"("})");
  Launch();
  ASSERT_TRUE(FramesUntilReady());
  EXPECT_EQ(shortReply.Requests().size(), 16u);
  EXPECT_TRUE(log.Contains("TM: 40 NTP servers listed; asking the first 16"));
  // One line for each server asked, so a failure moves on to the next entry without ending the
  // query.
  EXPECT_EQ(log.Count("TM: GetNtpTime exception: reply too short (20 bytes)"), 16);
}

// Rounding half up would turn 500 ms into 1 and 2500 ms into 3. Halves to even give 0 and 2, while
// 1500 ms gives 2 under both rules.
TEST(TimeStamps, RoundToTheNearestSecondWithHalvesToEven) {
  struct Case {
    int64_t ms;
    int32_t stamp;
  } cases[] = {{0, 0}, {499, 0}, {500, 0}, {501, 1}, {1500, 2}, {2500, 2}, {1700000000123, 1700000000}};
  for (const Case& c : cases) EXPECT_EQ(ZT::TimeManager::UnixTimeStamp(c.ms), c.stamp) << c.ms;
}

}  // namespace
