#pragma once
// Reads the global board for the leaderboard screen: the top entries of one board and the
// player's own rank, fetched in the background. The real one is network/HttpBoardReader.h
// (libcurl), made through PlatformMakers.h.
//
// Rules:
// - Refresh starts both requests and returns at once; Poll, once a frame, advances them
//   and never waits for the network.
// - A fetch is Ready when the top came back (the player's rank may be missing: a player
//   with no verified run has none), Failed on no answer, a bad status or a reply that is
//   no board: one log line, and the screen falls back to the local board.
// - Names are kept exactly as served; drawing them as plain text is the screen's part.
#include <optional>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

namespace svc {

class BoardReader {
 public:
  enum class State { Idle, Fetching, Ready, Failed };

  virtual ~BoardReader() = default;

  // Starts a fetch of the top `count` (ignored while one runs).
  virtual void Refresh(int count) = 0;
  virtual void Poll() = 0;

  virtual State state() const = 0;
  virtual const std::vector<LeaderboardEntry>& Top() const = 0;
  // The player's own standing, when they have one on this board.
  virtual const std::optional<LeaderboardEntry>& Mine() const = 0;
  virtual const std::string& PlayerId() const = 0;
};

}  // namespace svc
