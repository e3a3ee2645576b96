#pragma once
// The answers of top-N reads kept for a moment: a board changes only when a verdict
// lands, and every player's menu reads the same top 10, so most reads cost no Redis
// round trip. An answer is at most `maxAgeMs` old.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace board {

class TopCache {
 public:
  explicit TopCache(int maxAgeMs) : maxAge_(std::chrono::milliseconds(maxAgeMs)) {}

  std::optional<std::string> Find(const std::string& board, int n) {
    if (maxAge_.count() <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto it = entries_.find({board, n});
    if (it == entries_.end() || Clock::now() - it->second.first > maxAge_) return std::nullopt;
    return it->second.second;
  }
  void Keep(const std::string& board, int n, std::string body) {
    if (maxAge_.count() <= 0) return;
    std::lock_guard lock(mutex_);
    entries_[{board, n}] = {Clock::now(), std::move(body)};
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds maxAge_;
  std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::pair<Clock::time_point, std::string>> entries_;
};

}  // namespace board
