#pragma once
// One GET at a time of a remote document, advanced by Poll() once a frame on the caller's
// thread: Poll never waits for the network. A reply counts only with a 2xx status and a
// body within the size cap. The real one is network/HttpsFetcher.h (libcurl), made through
// PlatformMakers.h.
#include <cstddef>
#include <optional>
#include <string>

namespace svc {

struct FetchResult {
  bool ok = false;
  long status = 0;    // HTTP status, 0 when no reply came
  std::string body;   // when ok
  std::string error;  // when not ok
};

class RemoteFetcher {
 public:
  virtual ~RemoteFetcher() = default;

  // Drops a transfer still running. A bad address shows up as a failed result of Poll.
  virtual void Start(const std::string& url, long timeoutMs, size_t maxBodyBytes) = 0;
  // The result, once, when the transfer has ended; empty while it runs or when idle.
  virtual std::optional<FetchResult> Poll() = 0;
  virtual bool Busy() const = 0;
  virtual void Cancel() = 0;
};

}  // namespace svc
