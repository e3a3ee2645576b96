/*
 * Signs finished runs, stores each as a JSON file and posts them to a board server one at a time,
 * oldest first. Submit writes the file and queues its name; Poll, called repeatedly, starts a
 * transfer for the front name and advances it without blocking. Finish then deletes the file, sets
 * it aside or leaves it for another try through Retry. The front of queue_ must not change between
 * Start and Finish, which takes it to be the run just sent. LoadQueue picks up files left by an
 * earlier process.
 */
#include "network/HttpBoardClient.h"

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "signing/RunSignature.h"

namespace svc {
namespace {

// A queued run is one JSON body: a replay of at most 1 MiB, in base64, with a few fields.
constexpr std::size_t kMaxQueuedBytes = 2 * 1024 * 1024;

std::string Base64(std::span<const std::uint8_t> bytes) {
  // The library's length includes the terminating zero, which the encoder also writes. Three bytes
  // need 5 here, and the resize below leaves the 4 characters of text.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

std::int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Keeps the first 4096 bytes of the reply and drops the rest. It still returns the full size,
// because curl treats a smaller number as a write error and aborts the transfer.
size_t OnReply(char* data, size_t size, size_t count, void* self) {
  auto* reply = static_cast<std::string*>(self);
  if (reply->size() < 4096) reply->append(data, std::min(size * count, 4096 - reply->size()));
  return size * count;
}

}  // namespace

HttpBoardClient::HttpBoardClient(BoardClientOptions options, PlayerIdentity identity)
    : options_(std::move(options)), identity_(std::move(identity)) {
  static std::once_flag once;
  // Runs once however many clients are built, and before any of them creates a handle.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const std::filesystem::path& queue = options_.queueFolder;
  std::error_code ec;
  if (!eng::SafeFile::WritesStoppedAt(queue)) std::filesystem::create_directories(queue.parent_path(), ec);
  // If the folder cannot be opened the client still exists: folderWhy_ keeps the reason, and
  // Submit returns false with it.
  if (folder_.Open(queue.parent_path(), queue.filename().string(), folderWhy_))
    LoadQueue();
  else
    eng::FailureLog::Failed(eng::LogLevel::Warning, QueueFailure(), folderWhy_);
}

std::string HttpBoardClient::QueueFailure() const {
  return "board: cannot queue a run in '" + options_.queueFolder.string() + "'";
}

// The transfer leaves the multi handle before it is freed, and the header list goes after the
// transfer that points to it.
HttpBoardClient::~HttpBoardClient() {
  if (easy_) {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
  }
  if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
  if (multi_) curl_multi_cleanup(multi_);
}

void HttpBoardClient::LoadQueue() {
  for (const std::string& name : folder_.Names()) {
    // A temp file is a write that never finished: its run was not reported queued.
    if (name.ends_with(".tmp")) folder_.Remove(name);
    // Names ending in ".refused" match neither test, so runs set aside stay on disk and are not
    // sent again.
    if (name.ends_with(".json")) queue_.push_back(name);
  }
  // Names are <unix ms>-<sequence>, zero-padded: sorting by name is oldest first.
  std::sort(queue_.begin(), queue_.end());
  if (!queue_.empty()) eng::Log::Info("board: " + std::to_string(queue_.size()) + " runs waiting to be sent");
}

// Returns true only once the run is stored on disk; sending happens later, from Poll. The
// signature covers the raw replay bytes, not their base64 text.
bool HttpBoardClient::Submit(const std::string& board, const std::string& displayName,
                         std::span<const std::uint8_t> replay) {
  // The board would refuse it forever: better said now than queued.
  if (!IsValidDisplayName(displayName)) {
    eng::Log::Warning("board: a run under an unusable name was not queued (1 to 24 characters, no control characters)");
    return false;
  }
  const std::string message = RunSigningMessage(identity_.PlayerId(), board, displayName, replay);
  const nlohmann::json body = {{"player", identity_.PlayerId()}, {"name", displayName}, {"board", board},
                               {"replay", Base64(replay)},       {"signature", identity_.Sign(message)}};
  char name[64];
  // Time 1700000000000 with sequence 7 gives "001700000000000-000007.json". The sequence keeps
  // runs of the same millisecond apart.
  std::snprintf(name, sizeof name, "%015lld-%06llu.json", static_cast<long long>(UnixMs()),
                static_cast<unsigned long long>(sequence_++ % 1000000));
  std::string why = folderWhy_;
  if (!folder_.IsOpen() || !folder_.Replace(name, body.dump(), why)) {
    eng::FailureLog::Failed(folder_.IsOpen() ? eng::LogLevel::Error : eng::LogLevel::Warning, QueueFailure(), why);
    return false;
  }
  eng::FailureLog::Cleared(QueueFailure(), "board: queueing runs in '" + options_.queueFolder.string() + "'");
  // Queued only after the write succeeded, so Start is not pointed at a file that was never
  // stored.
  queue_.push_back(name);
  return true;
}

void HttpBoardClient::Poll(double nowSeconds) {
  // Kept for Start and Finish, which pass it to Retry.
  now_ = nowSeconds;
  if (!easy_) {
    if (queue_.empty() || nowSeconds < nextAttempt_ || options_.url.empty()) return;
    Start();
    // Start leaves no transfer when the file was damaged or curl refused; the next Poll tries
    // again.
    if (!easy_) return;
  }
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
      Finish(message->data.result);
      // Finish has freed the transfer, and curl's message does not outlive its removal, so the
      // loop must not go on.
      return;
    }
  }
}

void HttpBoardClient::Start() {
  std::string why;
  const bool read = folder_.ReadCapped(queue_.front(), kMaxQueuedBytes, body_, why) == eng::SafeFile::Read::Ok;
  if (!read || !nlohmann::json::accept(body_)) {
    // A damaged queue file cannot be sent: keep it aside rather than lose it silently.
    eng::Log::Warning("board: queued run '" + queue_.front() + "' is unreadable, kept aside");
    std::string failed;
    folder_.Rename(queue_.front(), queue_.front() + ".refused", failed);
    // The name leaves the queue even if the rename failed, so one bad file cannot hold up the runs
    // behind it.
    queue_.erase(queue_.begin());
    ++refused_;
    return;
  }
  // The multi handle and the header list are made once and reused for later runs.
  if (!multi_) multi_ = curl_multi_init();
  if (!headers_) headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
  easy_ = multi_ ? curl_easy_init() : nullptr;
  if (!easy_) return Retry(now_, "cannot start a transfer");
  reply_.clear();
  const std::string url = options_.url + (options_.url.ends_with('/') ? "v1/runs" : "/v1/runs");
  curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // Stops curl from using signals for its timeouts, which would be a problem in a program with
  // several threads.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Brinewick/" BRINEWICK_VERSION);
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
  // curl keeps this pointer without copying the data, so body_ is a member and must stay unchanged
  // until Finish.
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &OnReply);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reply_);
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    Retry(now_, "cannot start a transfer");
  }
}

void HttpBoardClient::Finish(int curlCode) {
  long status = 0;
  // The status has to be read before the handle is freed below.
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi_, easy_);
  curl_easy_cleanup(easy_);
  easy_ = nullptr;
  const std::string sent = queue_.front();
  if (curlCode == CURLE_OK && status >= 200 && status < 300) {
    folder_.Remove(sent);
    std::string why;
    folder_.Sync(why);
    queue_.erase(queue_.begin());
    ++sent_;
    if (failing_) eng::Log::Info("board: reachable again");
    failing_ = false;
    // Success clears the delay, so the next queued run can start on the following Poll.
    backoff_ = 0;
    nextAttempt_ = 0;
    return;
  }
  // A 4xx reply means the same body would be refused again, so the run is set aside. 408 (timeout)
  // and 429 (too many requests) are temporary and go to Retry, as does a 503.
  if (curlCode == CURLE_OK && status >= 400 && status < 500 && status != 408 && status != 429) {
    const std::string why = nlohmann::json::parse(reply_, nullptr, false).value("error", "no reason given");
    eng::Log::Warning("board: run refused (" + std::to_string(status) + " " + why + "), kept as " + sent +
                      ".refused");
    std::string failed;
    folder_.Rename(sent, sent + ".refused", failed);
    queue_.erase(queue_.begin());
    ++refused_;
    return;
  }
  // The run stays at the front, so later runs wait behind it and the order holds.
  Retry(now_, curlCode != CURLE_OK ? curl_easy_strerror(CURLcode(curlCode)) : "HTTP status " + std::to_string(status));
}

void HttpBoardClient::Retry(double nowSeconds, const std::string& why) {
  // With a first wait of 5 seconds and a maximum of 60, the waits are 5, 10, 20, 40, 60 and then
  // 60 again.
  backoff_ = backoff_ <= 0 ? options_.firstRetrySeconds : std::min(options_.maxRetrySeconds, backoff_ * 2);
  nextAttempt_ = nowSeconds + backoff_;
  // Logged once per outage; failing_ stays set until a run is accepted.
  if (!failing_) eng::Log::Warning("board: cannot send runs (" + why + "), retrying with back-off");
  failing_ = true;
}

}  // namespace svc
