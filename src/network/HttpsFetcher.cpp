#include "network/HttpsFetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace svc {
namespace {

static_assert(CURL_ERROR_SIZE <= 256, "the error buffer in HttpsFetcher.h is too small");

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpsFetcher::HttpsFetcher() { InitCurlOnce(); }

HttpsFetcher::~HttpsFetcher() {
  Cancel();
  if (multi_) curl_multi_cleanup(multi_);
}

void HttpsFetcher::Cancel() {
  failedToStart_.reset();
  if (!easy_) return;
  curl_multi_remove_handle(multi_, easy_);
  curl_easy_cleanup(easy_);
  easy_ = nullptr;
  if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
  headers_ = nullptr;
}

void HttpsFetcher::Send(const FetchRequest& request) {
  Cancel();
  body_.clear();
  tooLarge_ = false;
  errorText_[0] = '\0';
  maxBodyBytes_ = request.maxBodyBytes;
  if (!multi_) multi_ = curl_multi_init();
  easy_ = multi_ ? curl_easy_init() : nullptr;
  if (!easy_) {
    failedToStart_ = FetchResult{false, 0, {}, "cannot start a transfer"};
    return;
  }
  curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
  if (!request.contentType.empty()) {
    postBody_ = request.postBody;
    headers_ = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.data());
  }
  // Only web addresses: a configured value must not reach files or other protocols.
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // Signals for DNS time-outs would interrupt the game's main thread.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Brinewick/" BRINEWICK_VERSION);
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpsFetcher::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    failedToStart_ = FetchResult{false, 0, {}, "cannot start a transfer"};
  }
}

size_t HttpsFetcher::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* fetcher = static_cast<HttpsFetcher*>(self);
  const size_t bytes = size * count;
  // A reply without a length is only caught here; returning short aborts the transfer.
  if (fetcher->body_.size() + bytes > fetcher->maxBodyBytes_) {
    fetcher->tooLarge_ = true;
    return 0;
  }
  fetcher->body_.append(data, bytes);
  return bytes;
}

std::optional<FetchResult> HttpsFetcher::Poll() {
  if (failedToStart_) {
    std::optional<FetchResult> result = std::move(failedToStart_);
    failedToStart_.reset();
    return result;
  }
  if (!easy_) return std::nullopt;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
    FetchResult result = Finish(message->data.result);
    Cancel();
    return result;
  }
  return std::nullopt;
}

FetchResult HttpsFetcher::Finish(int code) {
  FetchResult result;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.status);
  if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "reply larger than " + std::to_string(maxBodyBytes_) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorText_[0] ? errorText_ : curl_easy_strerror(CURLcode(code));
  } else if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
    result.body = std::move(body_);
  } else {
    result.ok = true;
    result.body = std::move(body_);
  }
  body_.clear();
  return result;
}

}  // namespace svc
