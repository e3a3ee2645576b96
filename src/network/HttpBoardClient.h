#pragma once
// The global board's sender over HTTP: a POST of each queued run through libcurl's multi
// interface, advanced by Poll once a frame (the rules are in services/BoardClient.h). The
// queue folder is opened once without following a link (a link there is refused with one
// line, and nothing is queued); its files are reached through it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SafeFolder.h"
#include "services/BoardClient.h"
#include "services/PlayerIdentity.h"

namespace svc {

class HttpBoardClient final : public BoardClient {
 public:
  HttpBoardClient(BoardClientOptions options, PlayerIdentity identity);
  ~HttpBoardClient() override;
  HttpBoardClient(const HttpBoardClient&) = delete;
  HttpBoardClient& operator=(const HttpBoardClient&) = delete;

  bool Submit(const std::string& board, const std::string& displayName,
              std::span<const std::uint8_t> replay) override;
  void Poll(double nowSeconds) override;

  size_t QueuedCount() const override { return queue_.size(); }
  bool Sending() const override { return easy_ != nullptr; }
  double NextAttemptAt() const override { return nextAttempt_; }
  const std::string& PlayerId() const override { return identity_.PlayerId(); }
  const std::string& DisplayName() const override { return options_.displayName; }
  void SetDisplayName(std::string name) override { options_.displayName = std::move(name); }
  int SentCount() const { return sent_; }
  int RefusedCount() const { return refused_; }

 private:
  void LoadQueue();
  void Start();
  void Finish(int curlCode);
  void Retry(double nowSeconds, const std::string& why);

  BoardClientOptions options_;
  PlayerIdentity identity_;
  std::string QueueFailure() const;

  eng::SafeFolder folder_;
  std::string folderWhy_;  // why it could not be opened
  std::vector<std::string> queue_;  // names in the folder, oldest first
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
