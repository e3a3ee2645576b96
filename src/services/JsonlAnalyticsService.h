#pragma once
// Analytics kept on the device: every report is one JSON object on its own line, appended
// to a file in the data folder. Each line has "time" (UTC, ISO 8601 with milliseconds)
// and "event" ("activation", "ad_revenue" or "custom"), then the report's fields.
// Rules:
// - The API key never reaches the file or the log, only a short hash of it.
// - A report with bad values is logged and dropped; the file keeps only good lines.
// - A write that fails is logged once, and again with its count when a write succeeds
//   again; nothing throws.
// - The file is rotated at its size cap (two older files kept), a huge old one at the
//   first write.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "services/AnalyticsService.h"

namespace svc {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

// 8-4-4-4-12 lower-case hexadecimal digits.
bool IsWellFormedAnalyticsKey(std::string_view key);
// The first 8 hex digits of the key's BLAKE2b hash: enough to tell keys apart.
std::string AnalyticsKeyHash(std::string_view key);
// "2024-05-01T12:00:00.123Z".
std::string IsoUtcTime(std::chrono::system_clock::time_point t);

class JsonlAnalyticsService : public AnalyticsService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Writes to `dataDir`/analytics.jsonl; the folder is created when missing. `clock`
  // dates the lines (the system clock when empty).
  explicit JsonlAnalyticsService(std::filesystem::path dataDir, Clock clock = {});

  void Activate(const std::string& apiKey, bool firstActivationAsUpdate) override;
  void ReportAdRevenue(double amount, const std::string& currency) override;
  void TrackEvent(const std::string& name,
                  const std::map<std::string, std::string>& parameters) override;

  // 0: no cap.
  void SetSizeCap(std::uintmax_t bytes) { capBytes_ = bytes; }
  static constexpr int kKeptFiles = 2;

  const std::filesystem::path& FilePath() const { return path_; }
  bool IsActivated() const { return activated_; }

 private:
  // `fields` starts with "event"; the time goes in front of it.
  void Append(const nlohmann::ordered_json& fields);

  std::filesystem::path path_;
  Clock clock_;
  bool activated_ = false;
  std::uintmax_t capBytes_ = 0;
};

}  // namespace svc
