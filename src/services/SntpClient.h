#pragma once
// One SNTP query: resolve, send a client request, wait for the reply with a receive
// time-out, check it and turn its transmit time into a seconds-since-1970 stamp.
// The game runs it on a worker (SntpQuery): name resolution and the wait never hold a
// frame; the frame polls for the result.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace svc {

struct SntpResult {
  bool ok = false;
  int32_t serverStamp = 0;  // whole seconds since 1970 UTC; valid when ok
  std::string error;        // why the query failed; empty when ok
};

// NTP time stamp (seconds and 2^-32 fractions since 1900) -> seconds since 1970, rounded
// to the nearest second with exact halves going to the even second. Empty when the result
// does not fit a 32-bit signed stamp.
std::optional<int32_t> NtpToUnixStamp(uint32_t seconds, uint32_t fraction);

// Checks a server reply and reads its transmit time. On failure `error` says why.
std::optional<int32_t> ParseSntpReply(const uint8_t* data, size_t size, std::string& error);

class SntpClient {
 public:
  static constexpr int kDefaultPort = 123;
  static constexpr size_t kPacketSize = 48;

  // `host` is "name" (port 123) or "name:port". A time-out below 1 ms counts as 1 ms,
  // since a zero receive time-out would mean waiting forever.
  static SntpResult Query(const std::string& host, int timeoutMs);
  // The same without the log line, safe on any thread.
  static SntpResult QueryQuietly(const std::string& host, int timeoutMs);
};

// A query running on a worker thread; the main thread polls it once a frame.
class SntpQuery {
 public:
  static SntpQuery Start(const std::string& host, int timeoutMs);
  // The result once it is there, else empty. No log line: the caller says what it means.
  std::optional<SntpResult> Poll();

 private:
  struct Shared {
    std::mutex mutex;
    std::optional<SntpResult> result;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace svc
