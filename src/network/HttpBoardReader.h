#pragma once
// The global board read over HTTP: both GETs of a refresh through libcurl's multi
// interface, advanced by Poll once a frame (the rules are in services/BoardReader.h).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/BoardReader.h"

namespace svc {

class HttpBoardReader final : public BoardReader {
 public:
  HttpBoardReader(std::string url, std::string playerId, std::string board, long timeoutMs = 5000);
  ~HttpBoardReader() override;
  HttpBoardReader(const HttpBoardReader&) = delete;
  HttpBoardReader& operator=(const HttpBoardReader&) = delete;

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
  struct Transfer {
    void* easy = nullptr;  // CURL*
    std::string reply;
    long status = 0;
    int curlCode = -1;
    bool done = false;
  };
  struct DayFetch {
    Transfer transfer;
    State state = State::Idle;
    std::optional<DailyInfo> info;
  };
  bool Start(Transfer& t, const std::string& path);
  void Finish();
  void FinishDay(const std::string& key, DayFetch& f);
  void FinishReplay();
  void Drop(Transfer& t);
  // The reason a finished transfer gave no answer; empty when it answered 200.
  static std::string Failure(const Transfer& t);

  std::string url_, playerId_, board_;
  long timeoutMs_;
  void* multi_ = nullptr;  // CURLM*
  Transfer topFetch_, mineFetch_;
  State state_ = State::Idle;
  std::vector<LeaderboardEntry> top_;
  std::optional<LeaderboardEntry> mine_;
  std::map<std::string, DayFetch> days_;  // by the key asked for ("" : today)
  Transfer replayFetch_;
  State replayState_ = State::Idle;
  std::vector<std::uint8_t> replayBytes_;
};

}  // namespace svc
