/*
 * Checks the background fetcher against HTTP servers on loopback: what counts as success, how
 * failures are described, and what happens when a new transfer starts over a running one. Start
 * begins a transfer with a time limit in milliseconds and a size cap in bytes, and repeated calls
 * to Poll hand over its result once. The tests poll in a loop as the game does, with limits that
 * keep a broken fetcher from hanging them.
 */
#include "network/HttpsFetcher.h"

#include <gtest/gtest.h>

#include "support/LoopbackPorts.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/LoopbackHttpServer.h"

namespace {

using svc::FetchResult;
using svc::HttpsFetcher;

// Polls like the game does, once per "frame", for at most two seconds.
std::optional<FetchResult> PollUntilDone(HttpsFetcher& fetcher) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::optional<FetchResult> result = fetcher.Poll()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Nothing arrived in time. Callers assert on the value before reading it, since an empty
  // optional must not be dereferenced.
  return std::nullopt;
}

// Nothing listens on this port, so connecting to it is refused at once instead of running into the
// time limit.
int UnusedTcpPort() { return testing_support::UnusedLoopbackPort(SOCK_STREAM); }

TEST(HttpsFetcher, ReturnsTheBodyOfASuccessfulReplyOnce) {
  test::LoopbackHttpServer server;
  server.SetReply(200, R"({"a": 1})");
  HttpsFetcher fetcher;

  fetcher.Start(server.Url(), 2000, 1024);
  EXPECT_TRUE(fetcher.Busy());
  const std::optional<FetchResult> result = PollUntilDone(fetcher);

  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"a": 1})");
  EXPECT_FALSE(fetcher.Busy());
  // The result was already handed over by the earlier Poll, which also ended the busy state.
  EXPECT_FALSE(fetcher.Poll().has_value());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], "GET /config.json HTTP/1.1");
}

struct ReplyCase {
  const char* name;
  int status;
  size_t bodyBytes;
  bool sendLength;
  std::string error;  // empty: accepted
};

TEST(HttpsFetcher, AcceptsOnly2xxRepliesWithinTheCap) {
  // The cap is inclusive: 1024 bytes pass and 1025 do not. Without a length header the size is not
  // known in advance, so that case needs the cap to hold while the body is arriving.
  const ReplyCase cases[] = {
      {"server error", 500, 2, true, "HTTP status 500"},
      {"not found", 404, 2, true, "HTTP status 404"},
      {"no content is still 2xx", 204, 0, true, ""},
      {"at the cap", 200, 1024, true, ""},
      {"over the cap, with a length", 200, 1025, true, "reply larger than 1024 bytes"},
      {"over the cap, without a length", 200, 4000, false, "reply larger than 1024 bytes"},
  };
  for (const ReplyCase& c : cases) {
    test::LoopbackHttpServer server;
    server.SetReply(c.status, std::string(c.bodyBytes, ' '));
    server.SetSendLength(c.sendLength);
    HttpsFetcher fetcher;

    fetcher.Start(server.Url(), 2000, 1024);
    const std::optional<FetchResult> result = PollUntilDone(fetcher);

    ASSERT_TRUE(result.has_value()) << c.name;
    // An empty expected error stands for success, so the table needs no separate flag.
    EXPECT_EQ(result->ok, c.error.empty()) << c.name;
    EXPECT_EQ(result->error, c.error) << c.name;
    // A refusal's body is its reason (the board's {"error": ...}); an oversized one is dropped.
    EXPECT_EQ(result->body.size(), c.error.starts_with("reply larger") ? 0u : c.bodyBytes) << c.name;
    // The status is kept for refused replies too, even when an oversized body has been dropped.
    EXPECT_EQ(result->status, c.status) << c.name;
  }
}

TEST(HttpsFetcher, FailsWhenNoReplyComes) {
  test::LoopbackHttpServer silent;
  silent.SetSilent(true);
  // The text "onnect" matches the word with a capital or a small first letter, as only part of the
  // message is compared.
  const struct {
    std::string url;
    std::string errorPart;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(UnusedTcpPort()) + "/", "onnect"},
      {silent.Url(), "timed out"},
      {"file:///etc/hostname", "file"},  // only web addresses are fetched
  };
  for (const auto& c : cases) {
    HttpsFetcher fetcher;
    // The 200 ms limit lies well below the helper's two seconds, so the silent server ends in the
    // fetcher's own timeout and not in an empty result.
    fetcher.Start(c.url, 200, 1024);
    const std::optional<FetchResult> result = PollUntilDone(fetcher);

    ASSERT_TRUE(result.has_value()) << c.url;
    EXPECT_FALSE(result->ok) << c.url;
    // No HTTP reply was received in these cases, so there is no status to report and it stays 0.
    EXPECT_EQ(result->status, 0) << c.url;
    EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << c.url << ": " << result->error;
  }
}

TEST(HttpsFetcher, ANewStartDropsTheRunningTransfer) {
  test::LoopbackHttpServer server;
  server.SetSilent(true);
  HttpsFetcher fetcher;
  fetcher.Start(server.Url("/first"), 2000, 1024);
  // Waits until the server has seen the first request, so the second Start really meets a transfer
  // under way. The wait is bounded at 400 rounds of 5 ms, about two seconds.
  for (int i = 0; i < 400 && server.Requests().empty(); ++i) {
    EXPECT_FALSE(fetcher.Poll().has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  server.SetSilent(false);
  server.SetReply(200, "second");

  // No Poll has returned a result for the first transfer. The next result must be that of the
  // second, with no leftover failure or body from the first.
  fetcher.Start(server.Url("/second"), 2000, 1024);
  const std::optional<FetchResult> result = PollUntilDone(fetcher);

  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->body, "second");
  // Both requests reached the server, so the first transfer was dropped while running and not
  // before it was sent.
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1], "GET /second HTTP/1.1");
}

}  // namespace
