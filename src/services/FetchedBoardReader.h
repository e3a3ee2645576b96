#pragma once
// The global board read on any RemoteFetcher: both GETs of a refresh side by side, one
// fetcher each, a day's answer and a published run each on a fetcher of their own, all
// advanced by Poll once a frame (the rules are in services/BoardReader.h). The desktop
// reads through libcurl (network/HttpBoardReader.h), the page through fetch.
#include <cstdint>
#include <functional>
#include <map>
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

  void FetchDaily(const std::string& day) override;
  State DailyState(const std::string& day) const override;
  std::optional<DailyInfo> Daily(const std::string& day) const override;
  bool RefreshBoard(const std::string& board, int count) override;
  void FetchReplay(const std::string& board, const std::string& player) override;
  State ReplayState() const override { return replayState_; }
  const std::vector<std::uint8_t>& ReplayBytes() const override { return replayBytes_; }

  // What a reply of the service holds; false when it is no board.
  static bool ParseTop(const std::string& body, std::vector<LeaderboardEntry>& out);
  static bool ParsePlayer(const std::string& body, LeaderboardEntry& out);
  // A day's answer (GET /v1/daily); false when it is not one.
  static bool ParseDaily(const std::string& body, DailyInfo& out);
  // A player's run on a board: its bytes from the base64 "replay"; false when it is not one.
  static bool ParseReplay(const std::string& body, std::vector<std::uint8_t>& out);

 private:
  struct DayFetch {
    std::unique_ptr<RemoteFetcher> fetcher;
    State state = State::Idle;
    std::optional<DailyInfo> info;
  };
  void Finish();
  void FinishDay(const std::string& key, DayFetch& f, const FetchResult& result);
  void FinishReplay(const FetchResult& result);

  std::string url_, playerId_, board_;
  long timeoutMs_;
  MakeFetcher make_;
  std::unique_ptr<RemoteFetcher> topFetch_, mineFetch_;
  std::optional<FetchResult> topResult_, mineResult_;
  State state_ = State::Idle;
  std::vector<LeaderboardEntry> top_;
  std::optional<LeaderboardEntry> mine_;
  std::map<std::string, DayFetch> days_;  // by the key asked for ("" : today)
  std::unique_ptr<RemoteFetcher> replayFetch_;
  State replayState_ = State::Idle;
  std::vector<std::uint8_t> replayBytes_;
};

}  // namespace svc
