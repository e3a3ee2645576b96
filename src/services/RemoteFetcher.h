#pragma once
// One HTTP(S) GET at a time through libcurl's multi interface, advanced by Poll() once a
// frame on the caller's thread: Poll never waits for the network.
// A reply counts only with a 2xx status and a body within the size cap.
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
  RemoteFetcher();
  ~RemoteFetcher();
  RemoteFetcher(const RemoteFetcher&) = delete;
  RemoteFetcher& operator=(const RemoteFetcher&) = delete;

  // Drops a transfer still running. A bad address shows up as a failed result of Poll.
  void Start(const std::string& url, long timeoutMs, size_t maxBodyBytes);
  // The result, once, when the transfer has ended; empty while it runs or when idle.
  std::optional<FetchResult> Poll();
  bool Busy() const { return easy_ != nullptr || failedToStart_.has_value(); }
  void Cancel();

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  FetchResult Finish(int code);

  void* multi_ = nullptr;  // CURLM*, kept opaque so curl.h stays out of this header
  void* easy_ = nullptr;   // CURL*
  std::string body_;
  size_t maxBodyBytes_ = 0;
  bool tooLarge_ = false;
  std::optional<FetchResult> failedToStart_;
  char errorText_[256] = {};  // CURL_ERROR_SIZE
};

}  // namespace svc
