/*
 * Turns analytics reports into JSON lines in a local file. Activate, ReportAdRevenue and
 * TrackEvent check their input, build an ordered object beginning with "event" and hand it to
 * Append, which puts the time in front and writes the line. The file is opened and closed for each
 * line, so no handle is held between reports. Activation does not gate the other reports; it only
 * guards against a second activation.
 */
#include "services/JsonlAnalyticsService.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace svc {
namespace {

const char* kPrefix = "Analytics: ";

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool IsCurrencyCode(const std::string& code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// 36 is 32 hex digits plus 4 dashes, the dashes at indexes 8, 13, 18 and 23. Upper-case digits are
// refused.
bool IsWellFormedAnalyticsKey(std::string_view key) {
  if (key.size() != 36) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? key[i] != '-' : !IsLowerHex(key[i])) return false;
  }
  return true;
}

std::string AnalyticsKeyHash(std::string_view key) {
  if (sodium_init() < 0) return "00000000";  // only when the library cannot start at all
  // The library's shortest hash is 16 bytes; only the first 4 are printed, giving 8 hex digits
  // plus the terminator that `hex` has room for.
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     nullptr, 0);
  char hex[2 * 4 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, 4);
  return hex;
}

std::string IsoUtcTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Floor division, so times before 1970 still get a positive millisecond part.
  std::time_t secs = std::time_t(ms / 1000);
  // The remainder takes the sign of `ms`. For -1 ms, secs is 0 and milli is -1; the correction
  // makes them -1 and 999, which prints as 1969-12-31T23:59:59.999Z.
  long milli = long(ms % 1000);
  if (milli < 0) {
    milli += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[80];  // roomy enough for any int fields, so the formatter can prove no cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
  return text;
}

JsonlAnalyticsService::JsonlAnalyticsService(std::filesystem::path dataDir, Clock clock)
    : path_(std::move(dataDir) / kAnalyticsFileName), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

void JsonlAnalyticsService::Activate(const std::string& apiKey, bool firstActivationAsUpdate) {
  if (activated_) {
    eng::Log::Warning(std::string(kPrefix) + "already activated; the second activation is ignored");
    return;
  }
  // Set before the write, so an activation whose line could not be written is not repeated by a
  // later call.
  activated_ = true;
  const bool wellFormed = IsWellFormedAnalyticsKey(apiKey);
  // A bad key is account configuration gone wrong: say so, but keep recording locally.
  if (!wellFormed) eng::Log::Warning(std::string(kPrefix) + "the API key is not in UUID form");
  nlohmann::ordered_json line;
  line["event"] = "activation";
  line["key_hash"] = AnalyticsKeyHash(apiKey);
  line["key_well_formed"] = wellFormed;
  line["first_activation_as_update"] = firstActivationAsUpdate;
  Append(line);
}

void JsonlAnalyticsService::ReportAdRevenue(double amount, const std::string& currency) {
  // NaN compares false with 0, so the sign test alone would let it through, and JSON has no way to
  // write NaN or infinity. Zero is accepted.
  if (!std::isfinite(amount) || amount < 0.0) {
    eng::Log::Warning(std::string(kPrefix) + "ad revenue " + std::to_string(amount) + " dropped: not an amount");
    return;
  }
  if (!IsCurrencyCode(currency)) {
    eng::Log::Warning(std::string(kPrefix) + "ad revenue dropped: currency '" + currency +
                      "' is not three capital letters");
    return;
  }
  nlohmann::ordered_json line;
  line["event"] = "ad_revenue";
  line["amount"] = amount;
  line["currency"] = currency;
  Append(line);
}

void JsonlAnalyticsService::TrackEvent(const std::string& name,
                                       const std::map<std::string, std::string>& parameters) {
  if (name.empty()) {
    eng::Log::Warning(std::string(kPrefix) + "event without a name dropped");
    return;
  }
  nlohmann::ordered_json line;
  line["event"] = "custom";
  line["name"] = name;
  // Parameters sit in their own object, so one called "event" or "time" cannot overwrite the
  // line's own fields. With no parameters it is written as {}.
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) line["params"][key] = value;
  Append(line);
}

void JsonlAnalyticsService::Append(const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["time"] = IsoUtcTime(clock_());
  // The ordered object keeps insertion order, so "time" stays first and the report's fields follow
  // in the order they were added.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Texts from the game are not checked for UTF-8: replace bad bytes rather than throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  std::error_code ec;
  // The error code is not examined: if the folder cannot be made, the open below fails and gives
  // the reason.
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::string why;
  FILE* file = eng::SafeFile::OpenAppendCapped(path_, capBytes_, kKeptFiles, why);
  bool ok = file != nullptr;
  if (file) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!ok) why = std::strerror(errno);
    // Buffered bytes may only reach the disk on closing, so a full disk can show up here. The file
    // is closed even after a short write, and the first reason is kept.
    if (std::fclose(file) != 0 && ok) {
      ok = false;
      why = std::strerror(errno);
    }
  }
  // The same text goes to Failed and to Cleared, which lets the log match a recovery to its
  // failure. Keep anything that varies between calls out of it; the reason is passed separately.
  const std::string what = std::string(kPrefix) + "cannot write " + path_.string() + " (events are dropped)";
  if (ok) {
    eng::FailureLog::Cleared(what, std::string(kPrefix) + "writing " + path_.string());
    return;
  }
  eng::FailureLog::Failed(eng::LogLevel::Error, what, why);
}

}  // namespace svc
