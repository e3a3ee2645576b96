// The HTTP front as the internet uses it: slow and idle sockets, bursts, oversized and
// mislabelled bodies, a port already taken, a reverse proxy.
#include "HttpFront.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "server/BoardStack.h"
#include "server/RawHttp.h"

namespace {

using board_test::BoardStack;
using board_test::RawHttp;

// The blank line ends the header. HTTP/1.1 keeps a connection open unless told otherwise, so one
// socket can send this repeatedly.
std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

TEST(HttpFront, ASecondServiceRefusesAPortInUse) {
  BoardStack stack(0);
  board::ServiceOptions options;
  options.redis = stack.endpoint();
  board::TallyVerifier verifier(board_test::kBuild);
  board::BoardService second(options, verifier);
  std::string why;
  EXPECT_EQ(second.Bind("127.0.0.1", stack.port(), &why), -1);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
}

TEST(HttpFront, SlowSocketsHoldNoThreadAndAreClosedAtTheirDeadline) {
  board::ServiceOptions options;
  options.threads = 2;
  options.http.requestTimeoutMs = 500;
  BoardStack stack(0, options);
  // Many more slow senders than threads, each a header line at a time.
  std::vector<std::unique_ptr<RawHttp>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawHttp>(stack.port()));
    // Without the blank line the request stays unfinished, and the server has nothing to answer
    // yet.
    ASSERT_TRUE(slow.back()->Send("GET /healthz HTTP/1.1\r\n"));
  }
  // If a waiting socket held a thread, the first two slow ones would take both and this request
  // would have to wait for them.
  RawHttp healthy(stack.port());
  ASSERT_TRUE(healthy.Send(Get("/healthz")));
  EXPECT_EQ(RawHttp::Status(healthy.ReadReply()), 200);
  // A line now and then does not buy more time: the whole header had its deadline.
  RawHttp& one = *slow.front();
  bool closed = false;
  // A line every 50 ms comes well within the 500 ms allowed, so a timer restarted by each line
  // would never run out. The loop gives up after about 5 seconds, ten times the deadline.
  for (int i = 0; i < 100 && !closed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    closed = !one.Send("X-Slow: " + std::to_string(i) + "\r\n");
  }
  // A send can still succeed locally after the other end has closed, so the socket is also asked
  // directly.
  EXPECT_TRUE(closed || one.ClosedByServer());
}

TEST(HttpFront, ABurstOfConnectionsIsAllAnsweredAndAKeptOneServesOnAndOn) {
  board::ServiceOptions uncapped;  // the burst comes from one address
  uncapped.http.maxConnectionsPerAddress = 0;
  BoardStack stack(0, uncapped);
  std::vector<std::unique_ptr<RawHttp>> burst;
  for (int i = 0; i < 300; ++i) burst.push_back(std::make_unique<RawHttp>(stack.port()));
  // Every connection is open before the first request goes out, and every request is sent before a
  // reply is read, so all 300 are pending together.
  for (auto& c : burst) ASSERT_TRUE(c->connected() && c->Send(Get("/v1/boards/score/top")));
  int answered = 0;
  for (auto& c : burst) answered += RawHttp::Status(c->ReadReply()) == 200;
  EXPECT_EQ(answered, 300);
  RawHttp kept(stack.port());
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(kept.Send(Get("/v1/boards")));
    // Each reply is read before the next request, so a status belongs to the request just sent on
    // this one socket.
    ASSERT_EQ(RawHttp::Status(kept.ReadReply()), 200) << "request " << i;
  }
}

TEST(HttpFront, BodiesAreRefusedByTheirSizeOrTypeBeforeBeingRead) {
  BoardStack stack(0);
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  // The first case sends only headers, so its 413 has to come from the declared length; a server
  // waiting for the body would not answer. The chunk size is hexadecimal: 80000 is 524288 bytes,
  // the same as the string that follows. With a charset the type is accepted, and the 400 is for
  // the body, an empty object that is no submission.
  const std::vector<Case> cases = {
      {"a huge Content-Length, nothing sent",
       "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 99999999999\r\n\r\n", 413},
      {"a chunked body past the cap",
       "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
       "80000\r\n" + std::string(0x80000, 'a') + "\r\n0\r\n\r\n", 413},
      {"not JSON", "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}", 415},
      {"no type", "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}", 415},
      {"JSON with a charset",
       "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
       400},
      {"not HTTP", "HELLO\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    RawHttp raw(stack.port());
    // The result of the send is not checked, because the server may refuse and close before the
    // whole body is written.
    raw.Send(c.request);
    EXPECT_EQ(RawHttp::Status(raw.ReadReply()), c.status) << c.what;
  }
}

TEST(HttpFront, ConnectionsPerAddressAreCappedAndAProxyNamesTheClientOnlyWhenTrusted) {
  board::ServiceOptions capped;
  capped.http.maxConnectionsPerAddress = 4;
  BoardStack stack(0, capped);
  std::vector<std::unique_ptr<RawHttp>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawHttp>(stack.port()));
    ASSERT_TRUE(held.back()->Send(Get("/v1/boards")));
    // Reading the reply shows that the server has taken this connection before the next opens. All
    // four stay open in held, so the fifth is over the cap and is closed with no HTTP reply.
    ASSERT_EQ(RawHttp::Status(held.back()->ReadReply()), 200);
  }
  RawHttp fifth(stack.port());
  fifth.Send(Get("/v1/boards"));
  EXPECT_EQ(fifth.ReadReply(), "");

  // One submission per address: through a trusted proxy each forwarded client has its own.
  const std::string post = "POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
  // The body is never a valid run, so 400 means the post got past the rate limit and 429 means it
  // did not.
  auto send = [&](int port, const std::string& forwarded) {
    RawHttp raw(port);
    raw.Send(post + "X-Forwarded-For: " + forwarded + "\r\nContent-Length: 2\r\n\r\n{}");
    return RawHttp::Status(raw.ReadReply());
  };
  // One post is allowed per address. Behind a listed proxy the last forwarded entry counts: the
  // second post names a new client there and gets 400, and the third repeats that client alone and
  // gets 429. With no proxy listed the header is ignored, all three posts share the loopback
  // address, and only the first gets 400. Each round has its own stack, as its first post must
  // find the allowance unspent.
  for (bool trusted : {true, false}) {
    board::ServiceOptions options;
    options.ratePerAddress = 1;
    if (trusted) options.http.trustedProxies = {"127.0.0.1"};
    BoardStack proxied(0, options);
    EXPECT_EQ(send(proxied.port(), "203.0.113.1"), 400) << trusted;
    EXPECT_EQ(send(proxied.port(), "198.51.100.7, 203.0.113.2"), trusted ? 400 : 429) << trusted;
    EXPECT_EQ(send(proxied.port(), "203.0.113.2"), 429) << trusted;
  }
}

}  // namespace
