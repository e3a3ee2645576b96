#pragma once
// Sends the player's runs to the global board (setting "board.url") in the background.
//
// Rules:
// - Submit signs the run with the player's key and writes it to the queue folder before it
//   returns (temp file, fsync, rename, fsync of the folder): a run queued is never lost to
//   a crash, a quit or a missing network. Queued runs go out oldest first, one at a time.
// - Poll, once a frame, advances the transfer through libcurl's multi interface and never
//   waits for the network.
// - A 2xx answer removes the run from the queue. A refusal (4xx but 408 and 429) will
//   not change by sending again: the file is kept aside as "<name>.refused" with one log
//   line. Anything else (no network, 5xx, 408, 429) is retried after a back-off that
//   doubles from `firstRetrySeconds` up to `maxRetrySeconds`.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "services/PlayerIdentity.h"

namespace svc {

// The global board the game's runs go to (the best score of one run).
inline constexpr const char* kGlobalBoard = "score";

struct BoardClientOptions {
  static constexpr std::string_view kFolderName = "board-queue";
  std::string url;                    // the service's base address, e.g. http://host:8080
  std::filesystem::path queueFolder;  // usually <data folder>/board-queue
  std::string displayName;            // the name the game's runs go out under
  long timeoutMs = 10000;
  double firstRetrySeconds = 2;
  double maxRetrySeconds = 300;
};

class BoardClient {
 public:
  BoardClient(BoardClientOptions options, PlayerIdentity identity);
  ~BoardClient();
  BoardClient(const BoardClient&) = delete;
  BoardClient& operator=(const BoardClient&) = delete;

  // False (and a log line) when the run could not be written to the queue, or when the
  // name is no display name (1 to 24 characters of UTF-8, no control characters).
  bool Submit(const std::string& board, const std::string& displayName, std::span<const std::uint8_t> replay);
  void Poll(double nowSeconds);

  size_t QueuedCount() const { return queue_.size(); }
  int SentCount() const { return sent_; }
  int RefusedCount() const { return refused_; }
  bool Sending() const { return easy_ != nullptr; }
  // When the next attempt may start (session seconds), for a queue that is waiting.
  double NextAttemptAt() const { return nextAttempt_; }
  const std::string& PlayerId() const { return identity_.PlayerId(); }
  const std::string& DisplayName() const { return options_.displayName; }
  // The name the next runs go out under (set in the game's settings).
  void SetDisplayName(std::string name) { options_.displayName = std::move(name); }

 private:
  void LoadQueue();
  void Start();
  void Finish(int curlCode);
  void Retry(double nowSeconds, const std::string& why);

  BoardClientOptions options_;
  PlayerIdentity identity_;
  std::vector<std::filesystem::path> queue_;  // oldest first
  std::uint64_t sequence_ = 0;
  void* multi_ = nullptr;  // CURLM*
  void* easy_ = nullptr;   // CURL*
  void* headers_ = nullptr;  // curl_slist*
  std::string body_;
  std::string reply_;
  double now_ = 0;
  double nextAttempt_ = 0;
  double backoff_ = 0;
  bool failing_ = false;
  int sent_ = 0;
  int refused_ = 0;
};

}  // namespace svc
