/*
 * Sends signed runs to the board through a folder of queued files, so a run outlives a lost
 * connection or a restart. Submit writes a run to disk and appends its file name to queue_; Poll
 * then sends the front of that queue, one request at a time, by way of Start and Finish. A run
 * leaves the queue only when it was accepted, refused for good or found unreadable. Other failures
 * leave it in front and make Poll wait for a growing delay.
 */
#include "services/QueuedBoardClient.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "signing/RunSignature.h"

namespace svc {
namespace {

// A queued run is one JSON body: a replay of at most 1 MiB, in base64, with a few fields.
constexpr std::size_t kMaxQueuedBytes = 2 * 1024 * 1024;
// The service's answers to a run are a line of JSON.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;

// The length libsodium reports includes a terminating zero, which the resize drops: 3 bytes report
// 5, and 4 characters remain.
std::string Base64(std::span<const std::uint8_t> bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

std::int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The reason a refusal gives, whatever the reply holds.
std::string RefusalReason(const std::string& reply) {
  // Replies that are not JSON must not throw here; they parse to a discarded value, which is not
  // an object and so gives the default reason.
  const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
  auto error = doc.is_object() ? doc.find("error") : doc.end();
  return doc.is_object() && error != doc.end() && error->is_string() ? error->get<std::string>() : "no reason given";
}

}  // namespace

// A folder that cannot be opened does not stop construction. The reason stays in folderWhy_, and
// Submit then reports it and returns false for each run.
QueuedBoardClient::QueuedBoardClient(BoardClientOptions options, PlayerIdentity identity,
                                     std::unique_ptr<RemoteFetcher> fetcher)
    : options_(std::move(options)), identity_(std::move(identity)), fetcher_(std::move(fetcher)) {
  const std::filesystem::path& queue = options_.queueFolder;
  std::error_code ec;
  if (!eng::SafeFile::WritesStoppedAt(queue)) std::filesystem::create_directories(queue.parent_path(), ec);
  if (folder_.Open(queue.parent_path(), queue.filename().string(), folderWhy_))
    LoadQueue();
  else
    eng::FailureLog::Failed(eng::LogLevel::Warning, QueueFailure(), folderWhy_);
}

std::string QueuedBoardClient::QueueFailure() const {
  return "board: cannot queue a run in '" + options_.queueFolder.string() + "'";
}

void QueuedBoardClient::LoadQueue() {
  for (const std::string& name : folder_.Names()) {
    // A temp file is a write that never finished: its run was not reported queued.
    if (name.ends_with(".tmp")) folder_.Remove(name);
    // Runs put aside end in ".refused", so they match neither suffix and are not sent again after
    // a restart.
    if (name.ends_with(".json")) queue_.push_back(name);
  }
  // Names are <unix ms>-<sequence>, zero-padded: sorting by name is oldest first.
  std::sort(queue_.begin(), queue_.end());
  if (!queue_.empty()) eng::Log::Info("board: " + std::to_string(queue_.size()) + " runs waiting to be sent");
}

bool QueuedBoardClient::Submit(const std::string& board, const std::string& displayName,
                               std::span<const std::uint8_t> replay) {
  // The board would refuse it forever: better said now than queued.
  if (!IsValidDisplayName(displayName)) {
    eng::Log::Warning("board: a run under an unusable name was not queued (1 to 24 characters, no control characters)");
    return false;
  }
  // The signature covers the same player id, board, name and replay that go into the body, so
  // changing one of them in only one of the two places would make the signature fail to match.
  const std::string message = RunSigningMessage(identity_.PlayerId(), board, displayName, replay);
  const nlohmann::json body = {{"player", identity_.PlayerId()}, {"name", displayName}, {"board", board},
                               {"replay", Base64(replay)},       {"signature", identity_.Sign(message)}};
  char name[64];
  // At 1700000000000 ms with sequence 5 the name is "001700000000000-000005.json". The sequence
  // separates runs queued within one millisecond, and the modulo holds it to six digits so that
  // names keep sorting correctly.
  std::snprintf(name, sizeof name, "%015lld-%06llu.json", static_cast<long long>(UnixMs()),
                static_cast<unsigned long long>(sequence_++ % 1000000));
  std::string why = folderWhy_;
  if (!folder_.IsOpen() || !folder_.Replace(name, body.dump(), why)) {
    eng::FailureLog::Failed(folder_.IsOpen() ? eng::LogLevel::Error : eng::LogLevel::Warning, QueueFailure(), why);
    return false;
  }
  eng::FailureLog::Cleared(QueueFailure(), "board: queueing runs in '" + options_.queueFolder.string() + "'");
  // The name joins the queue only once its file is written, so a run in memory has its file behind
  // it.
  queue_.push_back(name);
  return true;
}

// Starts a request when none is under way and the retry time has come, then looks for its result.
// Without an address or a fetcher, runs simply stay queued.
void QueuedBoardClient::Poll(double nowSeconds) {
  now_ = nowSeconds;
  if (!sending_) {
    if (queue_.empty() || nowSeconds < nextAttempt_ || options_.url.empty() || !fetcher_) return;
    Start();
    // Start may have put an unreadable file aside instead of sending; the next run gets its turn
    // on a later call.
    if (!sending_) return;
  }
  if (std::optional<FetchResult> result = fetcher_->Poll()) Finish(*result);
}

// `name` must be the front of the queue, because the front is what gets erased. Start passes a
// reference into the queue itself, so the rename has to come before the erase that ends that
// reference.
void QueuedBoardClient::KeepAside(const std::string& name) {
  std::string failed;
  folder_.Rename(name, name + ".refused", failed);
  queue_.erase(queue_.begin());
  ++refused_;
}

// The run stays at the front of the queue while it is being sent. Finish relies on this to know
// which file the result belongs to.
void QueuedBoardClient::Start() {
  std::string body, why;
  const bool read = folder_.ReadCapped(queue_.front(), kMaxQueuedBytes, body, why) == eng::SafeFile::Read::Ok;
  if (!read || !nlohmann::json::accept(body)) {
    // A damaged queue file cannot be sent: keep it aside rather than lose it silently.
    eng::Log::Warning("board: queued run '" + queue_.front() + "' is unreadable, kept aside");
    KeepAside(queue_.front());
    return;
  }
  FetchRequest request;
  // Joins with exactly one slash, whether or not the configured address already ends in one.
  request.url = options_.url + (options_.url.ends_with('/') ? "v1/runs" : "/v1/runs");
  request.timeoutMs = options_.timeoutMs;
  request.maxBodyBytes = kMaxReplyBytes;
  request.postBody = std::move(body);
  request.contentType = "application/json";
  fetcher_->Send(request);
  sending_ = true;
}

void QueuedBoardClient::Finish(const FetchResult& result) {
  sending_ = false;
  const std::string sent = queue_.front();
  if (result.ok) {
    folder_.Remove(sent);
    std::string why;
    // The sync follows the removal so that the deletion reaches the disk; a run whose file came
    // back would be sent again at the next launch.
    folder_.Sync(why);
    queue_.erase(queue_.begin());
    ++sent_;
    if (failing_) eng::Log::Info("board: reachable again");
    failing_ = false;
    backoff_ = 0;
    // Zero lets the next Poll send the following run at once.
    nextAttempt_ = 0;
    return;
  }
  const long status = result.status;
  // Client errors are final, since the same body would be refused again. The exceptions are 408
  // (request timeout) and 429 (too many requests), which pass with time: 400 is put aside, while
  // 429 and 503 are retried.
  if (status >= 400 && status < 500 && status != 408 && status != 429) {
    eng::Log::Warning("board: run refused (" + std::to_string(status) + " " + RefusalReason(result.body) + "), kept as " + sent +
                      ".refused");
    KeepAside(sent);
    return;
  }
  Retry(result.error.empty() ? "HTTP status " + std::to_string(status) : result.error);
}

// Doubles the wait after each failure in a row, up to the maximum: with a first delay of 5 and a
// maximum of 60 the waits are 5, 10, 20, 40, 60. The warning is logged only for the first failure,
// until a success clears failing_.
void QueuedBoardClient::Retry(const std::string& why) {
  backoff_ = backoff_ <= 0 ? options_.firstRetrySeconds : std::min(options_.maxRetrySeconds, backoff_ * 2);
  nextAttempt_ = now_ + backoff_;
  if (!failing_) eng::Log::Warning("board: cannot send runs (" + why + "), retrying with back-off");
  failing_ = true;
}

}  // namespace svc
