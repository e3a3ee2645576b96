#pragma once
// The global board's sender on any RemoteFetcher: a POST of each queued run, one at a
// time, advanced by Poll once a frame (the rules are in services/BoardClient.h). The
// desktop sends through libcurl (network/HttpBoardClient.h), the page through fetch. The
// queue folder is opened once without following a link (a link there is refused with one
// line, and nothing is queued); its files are reached through it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SafeFolder.h"
#include "services/BoardClient.h"
#include "services/PlayerIdentity.h"
#include "services/RemoteFetcher.h"

namespace svc {

class QueuedBoardClient : public BoardClient {
 public:
  QueuedBoardClient(BoardClientOptions options, PlayerIdentity identity, std::unique_ptr<RemoteFetcher> fetcher);
  QueuedBoardClient(const QueuedBoardClient&) = delete;
  QueuedBoardClient& operator=(const QueuedBoardClient&) = delete;

  bool Submit(const std::string& board, const std::string& displayName,
              std::span<const std::uint8_t> replay) override;
  void Poll(double nowSeconds) override;

  size_t QueuedCount() const override { return queue_.size(); }
  bool Sending() const override { return sending_; }
  double NextAttemptAt() const override { return nextAttempt_; }
  const std::string& PlayerId() const override { return identity_.PlayerId(); }
  const std::string& DisplayName() const override { return options_.displayName; }
  void SetDisplayName(std::string name) override { options_.displayName = std::move(name); }
  int SentCount() const { return sent_; }
  int RefusedCount() const { return refused_; }

 private:
  void LoadQueue();
  void Start();
  void Finish(const FetchResult& result);
  void Retry(const std::string& why);
  void KeepAside(const std::string& name);
  std::string QueueFailure() const;

  BoardClientOptions options_;
  PlayerIdentity identity_;
  std::unique_ptr<RemoteFetcher> fetcher_;
  eng::SafeFolder folder_;
  std::string folderWhy_;  // why it could not be opened
  std::vector<std::string> queue_;  // names in the folder, oldest first
  std::uint64_t sequence_ = 0;
  double now_ = 0;
  double nextAttempt_ = 0;
  double backoff_ = 0;
  bool sending_ = false;
  bool failing_ = false;
  int sent_ = 0;
  int refused_ = 0;
};

}  // namespace svc
