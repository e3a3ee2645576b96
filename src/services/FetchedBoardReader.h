#pragma once
// The global board read on any RemoteFetcher: both GETs of a refresh side by side, one
// fetcher each, advanced by Poll once a frame (the rules are in services/BoardReader.h).
// The desktop reads through libcurl (network/HttpBoardReader.h), the page through fetch.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/BoardReader.h"
#include "services/RemoteFetcher.h"

namespace svc {

class FetchedBoardReader : public BoardReader {
 public:
  using MakeFetcher = std::function<std::unique_ptr<RemoteFetcher>()>;
  FetchedBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs,
                     const MakeFetcher& make);

  void Refresh(int count) override;
  void Poll() override;

  State state() const override { return state_; }
  const std::vector<LeaderboardEntry>& Top() const override { return top_; }
  const std::optional<LeaderboardEntry>& Mine() const override { return mine_; }
  const std::string& PlayerId() const override { return playerId_; }

  // What a reply of the service holds; false when it is no board.
  static bool ParseTop(const std::string& body, std::vector<LeaderboardEntry>& out);
  static bool ParsePlayer(const std::string& body, LeaderboardEntry& out);

 private:
  void Finish();

  std::string url_, playerId_, board_;
  long timeoutMs_;
  std::unique_ptr<RemoteFetcher> topFetch_, mineFetch_;
  std::optional<FetchResult> topResult_, mineResult_;
  State state_ = State::Idle;
  std::vector<LeaderboardEntry> top_;
  std::optional<LeaderboardEntry> mine_;
};

}  // namespace svc
