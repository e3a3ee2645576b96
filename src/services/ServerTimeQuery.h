#pragma once
// One trusted-time query, polled once a frame: an SNTP server ("name" or "name:port",
// asked on a worker thread) or, where there is no UDP (the browser), a board's
// "http(s)://host/v1/time" answering {"now": <unix ms>}, fetched through the platform's
// fetcher. An HTTP query counts its own time-out, so a caller polling it in a loop
// always gets an answer.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "services/RemoteFetcher.h"
#include "services/SntpClient.h"

namespace svc {

// The seconds since 1970 in a /v1/time reply, sent `roundTripMs` ago over a round trip
// of that length (half of it counted as the way back); empty when it is no time reply.
std::optional<int32_t> ParseHttpTimeReply(const std::string& body, double roundTripMs);

class ServerTimeQuery {
 public:
  // An HTTP address without a fetcher fails at the first Poll.
  static ServerTimeQuery Start(const std::string& host, int timeoutMs, std::unique_ptr<RemoteFetcher> fetcher);
  static bool IsHttp(const std::string& host);
  // The result once it is there, else empty.
  std::optional<SntpResult> Poll();

 private:
  std::optional<SntpQuery> sntp_;
  std::unique_ptr<RemoteFetcher> fetcher_;
  std::chrono::steady_clock::time_point started_;
  int timeoutMs_ = 0;
  bool noFetcher_ = false;
};

}  // namespace svc
