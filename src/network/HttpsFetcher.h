#pragma once
// Requests over HTTP(S) (the remote values, the global board): libcurl's multi
// interface, advanced by Poll() once a frame on the caller's thread (services/RemoteFetcher.h).
#include <cstddef>
#include <optional>
#include <string>

#include "services/RemoteFetcher.h"

namespace svc {

class HttpsFetcher final : public RemoteFetcher {
 public:
  HttpsFetcher();
  ~HttpsFetcher() override;
  HttpsFetcher(const HttpsFetcher&) = delete;
  HttpsFetcher& operator=(const HttpsFetcher&) = delete;

  void Send(const FetchRequest& request) override;
  std::optional<FetchResult> Poll() override;
  bool Busy() const override { return easy_ != nullptr || failedToStart_.has_value(); }
  void Cancel() override;

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  FetchResult Finish(int code);

  void* multi_ = nullptr;  // CURLM*, kept opaque so curl.h stays out of this header
  void* easy_ = nullptr;   // CURL*
  std::string body_;
  std::string postBody_;  // curl reads it while the transfer runs
  void* headers_ = nullptr;  // curl_slist*
  size_t maxBodyBytes_ = 0;
  bool tooLarge_ = false;
  std::optional<FetchResult> failedToStart_;
  char errorText_[256] = {};  // CURL_ERROR_SIZE
};

}  // namespace svc
