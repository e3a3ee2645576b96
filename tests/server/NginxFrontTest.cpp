// The shipped nginx configuration (server/nginx/brinewick-board.conf) in front of the
// service, on loopback: reads pass, and a client cannot choose its forwarded address.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/BoardStack.h"
#include "server/RawHttp.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
using board_test::RawHttp;

// Replaces the first match only. When `from` is missing the test fails here and the text comes
// back unchanged, so a reworded shipped file is reported by the line that was expected in it.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(NginxFront, ForwardsReadsAndTheClientsOwnAddressOnly) {
  board::ServiceOptions options;
  // One submission per address, so a second one counted under the same address is refused.
  options.ratePerAddress = 1;
  // nginx reaches the service from loopback, so the service must accept the forwarded address from
  // there.
  options.http.trustedProxies = {"127.0.0.1"};
  BoardStack stack(0, options);
  testing_support::TempFolder prefix("nginx");
  std::ifstream in(std::string(BRINEWICK_SOURCE_DIR) + "/server/nginx/brinewick-board.conf");
  std::stringstream shipped;
  shipped << in.rdbuf();
  const int port = testing_support::UnusedLoopbackPort(SOCK_STREAM);
  std::string site = Replace(shipped.str(), "server 127.0.0.1:8080;", "server 127.0.0.1:" + std::to_string(stack.port()) + ";");
  site = Replace(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
  const std::string dir = prefix.path().string();
  std::ofstream(prefix.path() / "site.conf") << site;
  // The shipped file is only a site, so a main configuration is written around it. Paths stay
  // inside the temporary folder, and nginx runs in the foreground as a single process, the child
  // started below.
  std::ofstream(prefix.path() / "nginx.conf")
      << "daemon off;\nmaster_process off;\npid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log;\n"
      << "events { worker_connections 256; }\nhttp {\n access_log off;\n client_body_temp_path " << dir << "/body;\n"
      << " proxy_temp_path " << dir << "/proxy;\n fastcgi_temp_path " << dir << "/f;\n uwsgi_temp_path " << dir
      << "/u;\n scgi_temp_path " << dir << "/s;\n include " << dir << "/site.conf;\n}\n";
  testing_support::ChildProcess nginx({"nginx", "-p", dir, "-c", dir + "/nginx.conf"}, dir + "/out.log");
  bool up = false;
  // Up to 300 tries with 20 ms between them, each on a new socket.
  for (int i = 0; i < 300 && !up; ++i) {
    RawHttp probe(port);
    up = probe.connected() && probe.Send("GET /livez HTTP/1.1\r\nHost: x\r\n\r\n") &&
         RawHttp::Status(probe.ReadReply()) == 200;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(up) << "nginx did not come up";
  RawHttp read(port);
  read.Send("GET /v1/boards/score/top HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(RawHttp::Status(read.ReadReply()), 200);
  // Two submissions naming two addresses of their own: nginx puts the real one in, so the
  // second meets the limit of one per address.
  auto post = [&](const std::string& claimed) {
    RawHttp raw(port);
    raw.Send("POST /v1/runs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nX-Forwarded-For: " + claimed +
             "\r\nContent-Length: 2\r\n\r\n{}");
    return RawHttp::Status(raw.ReadReply());
  };
  // The body {} is malformed, hence 400, yet it uses up the address's one submission. The reads
  // before it did not.
  EXPECT_EQ(post("203.0.113.1"), 400);
  EXPECT_EQ(post("203.0.113.2"), 429);
}

}  // namespace
