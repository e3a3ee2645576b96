#pragma once
// The global board read over HTTP: both GETs of a refresh through libcurl's multi
// interface, advanced by Poll once a frame (the rules are in services/BoardReader.h).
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

  // What a reply of the service holds; false when it is no board.
  static bool ParseTop(const std::string& body, std::vector<LeaderboardEntry>& out);
  static bool ParsePlayer(const std::string& body, LeaderboardEntry& out);

 private:
  struct Transfer {
    void* easy = nullptr;  // CURL*
    std::string reply;
    long status = 0;
    int curlCode = -1;
    bool done = false;
  };
  bool Start(Transfer& t, const std::string& path);
  void Finish();
  void Drop(Transfer& t);

  std::string url_, playerId_, board_;
  long timeoutMs_;
  void* multi_ = nullptr;  // CURLM*
  Transfer topFetch_, mineFetch_;
  State state_ = State::Idle;
  std::vector<LeaderboardEntry> top_;
  std::optional<LeaderboardEntry> mine_;
};

}  // namespace svc
