#pragma once
// One HTTP request at a time (a GET of a remote document, a POST of a run), advanced by
// Poll() once a frame on the caller's thread: Poll never waits for the network. A reply
// counts only with a 2xx status and a body within the size cap. The real ones are
// network/HttpsFetcher.h (libcurl) and, in the browser, web/FetchRequester.h (fetch),
// made through PlatformMakers.h.
#include <cstddef>
#include <optional>
#include <string>

namespace svc {

struct FetchRequest {
  std::string url;
  long timeoutMs = 10000;
  size_t maxBodyBytes = 1 << 20;
  std::string postBody;     // sent as a POST when contentType is set, else a GET
  std::string contentType;
};

struct FetchResult {
  bool ok = false;
  long status = 0;    // HTTP status, 0 when no reply came
  std::string body;   // the reply's, also with a status that is no success (its reason)
  std::string error;  // when not ok
};

class RemoteFetcher {
 public:
  virtual ~RemoteFetcher() = default;

  // Drops a transfer still running. A bad address shows up as a failed result of Poll.
  virtual void Send(const FetchRequest& request) = 0;
  void Start(const std::string& url, long timeoutMs, size_t maxBodyBytes) {
    Send(FetchRequest{url, timeoutMs, maxBodyBytes, {}, {}});
  }
  // The result, once, when the transfer has ended; empty while it runs or when idle.
  virtual std::optional<FetchResult> Poll() = 0;
  virtual bool Busy() const = 0;
  virtual void Cancel() = 0;
};

}  // namespace svc
