/*
 * Runs one HTTP request at a time on libcurl's multi interface, through the function table that
 * Curl() returns. Send cancels what was running, sets up an easy handle and returns at once;
 * repeated Poll calls move the transfer on, with OnBody collecting the reply. When it ends, Finish
 * builds the result and Cancel frees the handle. A request that cannot start leaves its error in
 * failedToStart_, so callers receive it from Poll like any other outcome.
 */
#include "network/HttpsFetcher.h"

#include "network/CurlLibrary.h"

namespace svc {

static_assert(CURL_ERROR_SIZE <= 256, "the error buffer in HttpsFetcher.h is too small");

HttpsFetcher::HttpsFetcher() = default;

HttpsFetcher::~HttpsFetcher() {
  Cancel();
  if (multi_) Curl()->multi_cleanup(multi_);
}

// The easy handle leaves multi_ before its cleanup, and the header list is freed last because the
// handle refers to it until then.
void HttpsFetcher::Cancel() {
  failedToStart_.reset();
  if (!easy_) return;
  const CurlApi* curl = Curl();  // loaded: a transfer was made with it
  curl->multi_remove_handle(multi_, easy_);
  curl->easy_cleanup(easy_);
  easy_ = nullptr;
  if (headers_) curl->slist_free_all(static_cast<curl_slist*>(headers_));
  headers_ = nullptr;
}

void HttpsFetcher::Send(const FetchRequest& request) {
  Cancel();
  body_.clear();
  tooLarge_ = false;
  // Finish looks at the first byte to see whether libcurl wrote a message for this request.
  errorText_[0] = '\0';
  maxBodyBytes_ = request.maxBodyBytes;
  const CurlApi* curl = Curl();
  if (!curl) {
    failedToStart_ = FetchResult{false, 0, {}, "libcurl cannot be loaded"};
    return;
  }
  // The multi handle is kept between requests, and with it libcurl's pool of open connections.
  if (!multi_) multi_ = curl->multi_init();
  easy_ = multi_ ? curl->easy_init() : nullptr;
  if (!easy_) {
    failedToStart_ = FetchResult{false, 0, {}, "cannot start a transfer"};
    return;
  }
  curl->easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
  if (!request.contentType.empty()) {
    // CURLOPT_POSTFIELDS does not copy its data, so the body is held in a member that outlives the
    // caller's request. Setting it also makes the request a POST; without a content type it stays
    // a GET.
    postBody_ = request.postBody;
    headers_ = curl->slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
    curl->easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl->easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
    curl->easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.data());
  }
  // Only web addresses: a configured value must not reach files or other protocols.
  curl->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
  curl->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // Signals for DNS time-outs would interrupt the game's main thread.
  curl->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl->easy_setopt(easy_, CURLOPT_USERAGENT, "Brinewick/" BRINEWICK_VERSION);
  // This limit works on the length the server announces; OnBody counts the bytes that really
  // arrive.
  curl->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
  curl->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpsFetcher::OnBody);
  curl->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  if (curl->multi_add_handle(multi_, easy_) != CURLM_OK) {
    curl->easy_cleanup(easy_);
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
    // A moved-from optional still holds a value, so without the reset the same failure would be
    // reported again.
    failedToStart_.reset();
    return result;
  }
  if (!easy_) return std::nullopt;
  const CurlApi* curl = Curl();
  int running = 0;
  curl->multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl->multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
    // Finish has to run before Cancel, since it asks the easy handle for the status.
    FetchResult result = Finish(message->data.result);
    Cancel();
    return result;
  }
  return std::nullopt;
}

FetchResult HttpsFetcher::Finish(int code) {
  const CurlApi* curl = Curl();
  FetchResult result;
  curl->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.status);
  // The size test comes first because a transfer stopped by OnBody would otherwise show up as a
  // mere write error. A status outside 200 to 299 is a failure that still hands over the body.
  if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "reply larger than " + std::to_string(maxBodyBytes_) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorText_[0] ? errorText_ : curl->easy_strerror(CURLcode(code));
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
