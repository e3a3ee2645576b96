/*
 * Counts requests, latencies and rejections in maps and prints them as Prometheus text. One mutex
 * covers all the maps, so request threads may record while another renders. A series appears with
 * its first event, since the maps start out empty.
 */
#include "Metrics.h"

#include <cstdio>

namespace board {

void Metrics::CountRequest(const std::string& route, int status) {
  std::lock_guard lock(mutex_);
  ++requests_[{route, status}];
}

void Metrics::ObserveLatency(const std::string& route, double seconds) {
  std::lock_guard lock(mutex_);
  Histogram& h = latencies_[route];
  // Buckets are cumulative, as Prometheus expects: 0.003 seconds adds one to the 0.005 bucket and
  // to each larger one, 8 of the 11. Above 1 second no bucket grows, just count and sum.
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++h.buckets[i];
  ++h.count;
  h.sum += seconds;
}

void Metrics::CountRejection(const std::string& reason) {
  std::lock_guard lock(mutex_);
  ++rejections_[reason];
}

std::string Metrics::Render() const {
  // Held for the whole text, so a histogram's buckets, sum and count belong to the same moment.
  std::lock_guard lock(mutex_);
  std::string out;
  char line[256];
  out += "# HELP brinewick_board_requests_total HTTP requests by route and status.\n";
  out += "# TYPE brinewick_board_requests_total counter\n";
  for (const auto& [key, n] : requests_) {
    std::snprintf(line, sizeof line, "brinewick_board_requests_total{route=\"%s\",status=\"%d\"} %lld\n",
                  key.first.c_str(), key.second, n);
    out += line;
  }
  out += "# HELP brinewick_board_request_seconds Time to answer a request, by route.\n";
  out += "# TYPE brinewick_board_request_seconds histogram\n";
  for (const auto& [route, h] : latencies_) {
    for (size_t i = 0; i < kBuckets.size(); ++i) {
      std::snprintf(line, sizeof line, "brinewick_board_request_seconds_bucket{route=\"%s\",le=\"%g\"} %lld\n",
                    route.c_str(), kBuckets[i], h.buckets[i]);
      out += line;
    }
    // The +Inf bucket covers every observation, so it is printed from count and needs no slot in
    // the array.
    std::snprintf(line, sizeof line, "brinewick_board_request_seconds_bucket{route=\"%s\",le=\"+Inf\"} %lld\n",
                  route.c_str(), h.count);
    out += line;
    std::snprintf(line, sizeof line, "brinewick_board_request_seconds_sum{route=\"%s\"} %.6f\n", route.c_str(), h.sum);
    out += line;
    std::snprintf(line, sizeof line, "brinewick_board_request_seconds_count{route=\"%s\"} %lld\n", route.c_str(),
                  h.count);
    out += line;
  }
  out += "# HELP brinewick_board_request_rejections_total Requests refused by this server, by reason.\n";
  out += "# TYPE brinewick_board_request_rejections_total counter\n";
  for (const auto& [reason, n] : rejections_) {
    std::snprintf(line, sizeof line, "brinewick_board_request_rejections_total{reason=\"%s\"} %lld\n", reason.c_str(), n);
    out += line;
  }
  return out;
}

}  // namespace board
