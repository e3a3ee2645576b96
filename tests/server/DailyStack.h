#pragma once
// The daily challenge's board for a test: a day of its own (the services' clocks set to
// it, so no test waits for a midnight) and more services on the same Redis, each on a
// clock of its own, to see the day from later on.
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "BoardService.h"
#include "replay/Daily.h"

namespace board_test {

inline const std::string kDay = "2031-05-20";
inline constexpr std::int64_t kHourMs = 3600000;

// The offset that puts a service's clock `sinceDayStartMs` into kDay.
inline std::int64_t OffsetInto(std::int64_t sinceDayStartMs, const std::string& day = kDay) {
  using namespace std::chrono;
  const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return *replay::DayStartUnix(day) * 1000 + sinceDayStartMs - now;
}

inline board::ServiceOptions AtTime(std::int64_t sinceDayStartMs, board::ServiceOptions options = {}) {
  options.clockOffsetMs = OffsetInto(sinceDayStartMs);
  options.topCacheMs = 0;
  return options;
}

class OtherService {
 public:
  OtherService(board::RedisEndpoint redis, board::ServiceOptions options, board::RunInspector& inspector) {
    options.redis = redis;
    service_ = std::make_unique<board::BoardService>(options, inspector);
    const int port = service_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { service_->Serve(); });
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
  }
  ~OtherService() {
    service_->Stop();
    serving_.join();
  }
  std::pair<int, nlohmann::json> Get(const std::string& path) {
    auto r = http_->Get(path.c_str());
    if (!r) return {0, nullptr};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }
  std::pair<int, nlohmann::json> Post(const std::string& body) {
    auto r = http_->Post("/v1/runs", body, "application/json");
    if (!r) return {0, nullptr};
    return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
  }

 private:
  std::unique_ptr<board::BoardService> service_;
  std::thread serving_;
  std::unique_ptr<httplib::Client> http_;
};

inline std::uint64_t SeedOf(const nlohmann::json& daily) {
  return std::stoull(daily.value("seed", std::string("0")), nullptr, 16);
}

}  // namespace board_test
