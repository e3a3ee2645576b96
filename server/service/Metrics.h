#pragma once
// One process's counters in Prometheus' text format: requests by route and status, request
// latencies by route (a histogram), and rejections the HTTP layer made, by reason. The
// verdicts of the workers live in Redis (BoardStore's stats) and are added by the service.
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace board {

class Metrics {
 public:
  void CountRequest(const std::string& route, int status);
  void ObserveLatency(const std::string& route, double seconds);
  void CountRejection(const std::string& reason);
  // The text of this process's series, each with its # HELP and # TYPE lines.
  std::string Render() const;

 private:
  static constexpr std::array<double, 11> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,  0.5,   1.0};
  struct Histogram {
    std::array<long long, kBuckets.size()> buckets{};
    long long count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, long long> requests_;
  std::map<std::string, Histogram> latencies_;
  std::map<std::string, long long> rejections_;
};

}  // namespace board
