#pragma once
// Sends the player's runs to the global board (setting "board.url") in the background.
// The real one is network/HttpBoardClient.h (libcurl), made through PlatformMakers.h;
// without a maker the platform has no board client.
//
// Rules:
// - Submit signs the run with the player's key and writes it to the queue folder before it
//   returns (temp file, fsync, rename, fsync of the folder): a run queued is never lost to
//   a crash, a quit or a missing network. Queued runs go out oldest first, one at a time.
// - Poll, once a frame, advances the transfer and never waits for the network.
// - A 2xx answer removes the run from the queue. A refusal (4xx but 408 and 429) will
//   not change by sending again: the file is kept aside as "<name>.refused" with one log
//   line. Anything else (no network, 5xx, 408, 429) is retried after a back-off that
//   doubles from `firstRetrySeconds` up to `maxRetrySeconds`.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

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
  virtual ~BoardClient() = default;

  // False (and a log line) when the run could not be written to the queue, or when the
  // name is no display name (1 to 24 characters of UTF-8, no control characters).
  virtual bool Submit(const std::string& board, const std::string& displayName,
                      std::span<const std::uint8_t> replay) = 0;
  virtual void Poll(double nowSeconds) = 0;

  virtual size_t QueuedCount() const = 0;
  virtual bool Sending() const = 0;
  // When the next attempt may start (session seconds), for a queue that is waiting.
  virtual double NextAttemptAt() const = 0;
  virtual const std::string& PlayerId() const = 0;
  virtual const std::string& DisplayName() const = 0;
  // The name the next runs go out under (set in the game's settings).
  virtual void SetDisplayName(std::string name) = 0;
};

}  // namespace svc
