#pragma once
// Reads the global board for the leaderboard screen: the top entries of one board and the
// player's own rank, fetched in the background.
//
// Rules:
// - Refresh starts both requests and returns at once; Poll, once a frame, advances them
//   through libcurl's multi interface and never waits for the network.
// - A fetch is Ready when the top came back (the player's rank may be missing: a player
//   with no verified run has none), Failed on no answer, a bad status or a reply that is
//   no board: one log line, and the screen falls back to the local board.
// - Names are kept exactly as served; drawing them as plain text is the screen's part.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

namespace svc {

class BoardReader {
 public:
  enum class State { Idle, Fetching, Ready, Failed };

  BoardReader(std::string url, std::string playerId, std::string board, long timeoutMs = 5000);
  ~BoardReader();
  BoardReader(const BoardReader&) = delete;
  BoardReader& operator=(const BoardReader&) = delete;

  // Starts a fetch of the top `count` (ignored while one runs).
  void Refresh(int count = 10);
  void Poll();

  State state() const { return state_; }
  const std::vector<LeaderboardEntry>& Top() const { return top_; }
  // The player's own standing, when they have one on this board.
  const std::optional<LeaderboardEntry>& Mine() const { return mine_; }
  const std::string& PlayerId() const { return playerId_; }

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
