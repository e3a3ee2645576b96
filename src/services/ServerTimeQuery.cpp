/*
 * Asks for the time over SNTP or HTTP and gives both kinds of answer as an SntpResult. Start picks
 * one of three states (an SNTP query, a running fetch, or no fetcher), and Poll answers for that
 * state. An HTTP reply goes through ParseHttpTimeReply with the time elapsed since Start.
 */
#include "services/ServerTimeQuery.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace svc {

std::optional<int32_t> ParseHttpTimeReply(const std::string& body, double roundTripMs) {
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto now = doc.find("now");
  if (now == doc.end() || !now->is_number_integer()) return std::nullopt;
  // With now at 1700000000400 and a 300 ms trip, 150 ms are added and 1700000000.55 rounds to
  // 1700000001.
  const double ms = double(now->get<std::int64_t>()) + std::max(0.0, roundTripMs) / 2;
  const double seconds = std::round(ms / 1000);
  if (!(seconds >= 0 && seconds <= double(std::numeric_limits<int32_t>::max()))) return std::nullopt;
  return int32_t(seconds);
}

bool ServerTimeQuery::IsHttp(const std::string& host) {
  return host.starts_with("http://") || host.starts_with("https://");
}

ServerTimeQuery ServerTimeQuery::Start(const std::string& host, int timeoutMs,
                                       std::unique_ptr<RemoteFetcher> fetcher) {
  ServerTimeQuery query;
  query.started_ = std::chrono::steady_clock::now();
  query.timeoutMs_ = std::max(1, timeoutMs);
  if (!IsHttp(host)) {
    query.sntp_ = SntpQuery::Start(host, timeoutMs);
  } else if (fetcher) {
    query.fetcher_ = std::move(fetcher);
    query.fetcher_->Start(host, query.timeoutMs_, 4096);
  } else {
    query.noFetcher_ = true;
  }
  return query;
}

std::optional<SntpResult> ServerTimeQuery::Poll() {
  if (sntp_) return sntp_->Poll();
  if (noFetcher_) return SntpResult{false, 0, "no HTTP in this process"};
  if (!fetcher_) return std::nullopt;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  std::optional<FetchResult> reply = fetcher_->Poll();
  // The fetcher is asked before the clock decides, so a reply that is ready at a late poll still
  // counts.
  if (!reply && ms <= timeoutMs_) return std::nullopt;
  // Dropping the fetcher makes the outcome come once; later polls of this query return empty.
  fetcher_.reset();
  if (!reply) return SntpResult{false, 0, "no answer within " + std::to_string(timeoutMs_) + " ms"};
  if (!reply->ok) return SntpResult{false, 0, reply->error};
  std::optional<int32_t> stamp = ParseHttpTimeReply(reply->body, ms);
  if (!stamp) return SntpResult{false, 0, "a reply that is no time"};
  return SntpResult{true, *stamp, {}};
}

}  // namespace svc
