/*
 * Checks an SNTP client in three steps: converting NTP time to a 32-bit Unix stamp, judging raw
 * replies, and a whole query to a loopback UDP server. ServerReply builds a good 48-byte reply,
 * and small helpers change one property in a copy of it. ReplyCases goes both to the parser and,
 * through the server, to the query, so the two must agree on stamps and messages. Failed queries
 * return an error text instead of throwing.
 */
#include "services/SntpClient.h"

#include <gtest/gtest.h>

#include "support/LoopbackPorts.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LoopbackUdpServer.h"

namespace {

using Bytes = test::LoopbackUdpServer::Bytes;

constexpr uint32_t k1970 = 2208988800u;  // NTP seconds at 1970-01-01

// A well-formed server reply: leap 0, version 4, mode 4, stratum 2.
Bytes ServerReply(uint32_t seconds, uint32_t fraction = 0) {
  Bytes b(48, 0);
  // In bits 0x24 is 00 100 100: two for leap, three for version and three for mode.
  b[0] = 0x24;
  b[1] = 2;
  // Both words go out with the highest byte first, as NTP requires: seconds from offset 40 and
  // fraction from 44. The shift runs from 24 for i = 0 down to 0 for i = 3.
  for (int i = 0; i < 4; ++i) {
    b[40 + i] = uint8_t(seconds >> (24 - 8 * i));
    b[44 + i] = uint8_t(fraction >> (24 - 8 * i));
  }
  return b;
}

Bytes WithByte(Bytes b, size_t index, uint8_t value) {
  // The reply was passed by value, so the caller's good one stays intact for the next case.
  b[index] = value;
  return b;
}

Bytes Resized(Bytes b, size_t size) {
  // Added bytes are 0xAB and not zero, so reading beyond the first 48 could change the outcome;
  // when shrinking, the filler is unused.
  b.resize(size, 0xAB);
  return b;
}

// Stratum 0 with the reason in the reference id.
Bytes KissOfDeath(Bytes b, const char* code) {
  b[1] = 0;
  // Reads four characters, so code must hold at least that many.
  for (int i = 0; i < 4; ++i) b[12 + i] = uint8_t(code[i]);
  return b;
}

int UnusedUdpPort() { return testing_support::UnusedLoopbackPort(SOCK_DGRAM); }

struct StampCase {
  const char* name;
  uint32_t seconds;
  uint32_t fraction;
  std::optional<int32_t> stamp;
};

TEST(SntpClientStamp, ConvertsRoundsHalvesToEvenAndRejectsWhatDoesNotFit) {
  // The fraction counts in units of 1/2^32 second, so 0x80000000 is one half: 0.5 becomes 0 and
  // 1.5 becomes 2. At the end of the era 4294967295 - 2208988800 = 2085978495, and the fraction of
  // almost one lifts it to 2085978496. The smallest stamp lies 2147483648 seconds before 1970; one
  // second earlier has no 32-bit value.
  const StampCase cases[] = {
      {"epoch", k1970, 0, 0},
      {"half second rounds down to even 0", k1970, 0x80000000u, 0},
      {"one and a half rounds up to even 2", k1970 + 1, 0x80000000u, 2},
      {"three quarters rounds up", k1970, 0xC0000000u, 1},
      {"just under half rounds down", k1970 + 1, 0x7F000000u, 1},
      {"before 1970 is negative", k1970 - 1, 0, -1},
      {"end of the NTP era", 0xFFFFFFFFu, 0xFFFFFFFFu, 2085978496},
      {"smallest 32-bit stamp", k1970 - 2147483648u, 0, INT32_MIN},
      {"below the smallest 32-bit stamp", k1970 - 2147483648u - 1, 0, std::nullopt},
      {"zero time stamp", 0, 0, std::nullopt},
  };
  for (const StampCase& c : cases)
    EXPECT_EQ(svc::NtpToUnixStamp(c.seconds, c.fraction), c.stamp) << c.name;
}

struct ReplyCase {
  const char* name;
  Bytes reply;
  // Empty when the reply must be refused, in which case error holds the full expected message.
  std::optional<int32_t> stamp;
  std::string error;
};

std::vector<ReplyCase> ReplyCases() {
  const Bytes good = ServerReply(k1970 + 1700000000u);
  // Changing byte 0 from 0x24 to 0x23 or 0x25 alters only the mode, to 3 or 5, and 0xE4 sets both
  // leap bits. Stratum 16 also means unsynchronized. 1000 NTP seconds are 2208987800 seconds
  // before 1970, which is below the smallest 32-bit stamp.
  return {
      {"server reply", good, 1700000000, ""},
      {"longer reply", Resized(good, 68), 1700000000, ""},
      {"short reply", Resized(good, 47), std::nullopt, "reply too short (47 bytes)"},
      {"client mode", WithByte(good, 0, 0x23), std::nullopt, "reply mode 3 is not a server reply"},
      {"broadcast mode", WithByte(good, 0, 0x25), std::nullopt,
       "reply mode 5 is not a server reply"},
      {"kiss-o'-death", KissOfDeath(good, "RATE"), std::nullopt, "kiss-o'-death reply (RATE)"},
      {"unsynchronized leap", WithByte(good, 0, 0xE4), std::nullopt,
       "server clock is not synchronized"},
      {"unsynchronized stratum", WithByte(good, 1, 16), std::nullopt,
       "server clock is not synchronized"},
      {"zero transmit", ServerReply(0, 0), std::nullopt, "zero transmit time stamp"},
      {"transmit out of range", ServerReply(1000, 0), std::nullopt,
       "transmit time does not fit a 32-bit stamp"},
  };
}

TEST(SntpClientReply, AcceptsOnlyCompleteSynchronizedServerReplies) {
  for (const ReplyCase& c : ReplyCases()) {
    std::string error;
    EXPECT_EQ(svc::ParseSntpReply(c.reply.data(), c.reply.size(), error), c.stamp) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(SntpClientQuery, SendsAClientRequestAndReadsTheServerTime) {
  // The half second in the reply makes the query go through the same rounding as the direct
  // conversion.
  test::LoopbackUdpServer server(
      [](const Bytes&) { return ServerReply(k1970 + 1700000000u, 0x80000000u); });

  const svc::SntpResult result = svc::SntpClient::Query(server.HostPort(), 1000);

  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.serverStamp, 1700000000);  // .5 s rounds to the even second
  EXPECT_EQ(result.error, "");
  const std::vector<Bytes> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  Bytes expected(48, 0);
  // In bits 0x1B is 00 011 011: leap 0, version 3, mode 3 for a client. The other 47 bytes must be
  // zero.
  expected[0] = 0x1B;
  EXPECT_EQ(requests[0], expected);
}

TEST(SntpClientQuery, ChecksEachReplyAndLogsOneLinePerFailure) {
  for (const ReplyCase& c : ReplyCases()) {
    // The handler refers to c, which stays valid because the loop keeps the returned list alive
    // and the server ends with each pass.
    test::LoopbackUdpServer server([&](const Bytes&) { return c.reply; });
    eng::LogCapture log;

    const svc::SntpResult result = svc::SntpClient::Query(server.HostPort(), 1000);

    EXPECT_EQ(result.ok, c.stamp.has_value()) << c.name;
    EXPECT_EQ(result.serverStamp, c.stamp.value_or(0)) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    if (c.stamp) {
      EXPECT_TRUE(log.Lines().empty()) << c.name;
    } else {
      ASSERT_EQ(log.Lines().size(), 1u) << c.name;
      // The log line is the error of the result with the queried host and port in front.
      EXPECT_EQ(log.Lines()[0].text, "sntp: " + server.HostPort() + ": " + c.error);
    }
  }
}

TEST(SntpClientQuery, SilentServerTimesOut) {
  // An empty optional makes the server take the request without answering it.
  test::LoopbackUdpServer server([](const Bytes&) { return std::optional<Bytes>(); });

  const svc::SntpResult result = svc::SntpClient::Query(server.HostPort(), 100);

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "no reply within 100 ms");
  // A single request shows that the client doesn't send again before it gives up.
  EXPECT_EQ(server.Requests().size(), 1u);
}

struct HostCase {
  std::string host;
  std::string error;  // the start of the expected message
};

// Names that need a resolver are left out: tests speak to loopback only.
TEST(SntpClientQuery, UnusableHostsFailWithoutWaiting) {
  // None of the expected texts is the time-out message, so a host that was waited for would fail
  // here. "::1" is quoted whole in its error and not split at a colon, ports 0 and 70000 lie
  // outside 1 to 65535, and ":123" leaves no name before the colon.
  const HostCase cases[] = {
      {"127.0.0.1:" + std::to_string(UnusedUdpPort()), "connection refused"},
      {"::1", "first address of '::1' is not IPv4"},
      {"127.0.0.1:0", "bad port '0'"},
      {"127.0.0.1:70000", "bad port '70000'"},
      {"127.0.0.1:ntp", "bad port 'ntp'"},
      {":123", "empty host name"},
      {"", "empty host name"},
  };
  for (const HostCase& c : cases) {
    const svc::SntpResult result = svc::SntpClient::Query(c.host, 1000);
    EXPECT_FALSE(result.ok) << c.host;
    // Compares only the start, as the message may go on with details; substr simply returns less
    // when the message is shorter.
    EXPECT_EQ(result.error.substr(0, c.error.size()), c.error) << c.host << ": " << result.error;
  }
}

}  // namespace
