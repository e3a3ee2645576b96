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
// - The daily challenge's calls (FetchDaily, RefreshBoard, FetchReplay) have bodies that
//   do without: a reader that has none of them leaves the game on the date's seed, with
//   no day's board to show and no ghost to fetch.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

namespace svc {

// The board service's answer about one day of the daily challenge (GET /v1/daily).
struct DailyWinner {
  std::string player;  // 64 hex: the board key whose replay can be fetched
  std::string name;
  std::int64_t score = 0;
  int character = 0;
};
struct DailyInfo {
  std::string day;     // "YYYY-MM-DD"
  std::string board;   // "daily-YYYY-MM-DD"
  std::uint64_t seed = 0;
  std::int64_t closesMs = 0;  // unix ms: the start of the next UTC day
  std::int64_t graceMs = 0;   // runs are still taken this long after closesMs
  std::int64_t nowMs = 0;     // the service's clock when it answered
  bool open = false;
  std::string yesterday;      // the day before, with its winner once it has one
  bool yesterdayOpen = false;
  std::optional<DailyWinner> yesterdayWinner;
};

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

  // ---- the daily challenge
  // Starts a fetch of one day's answer ("" : today's, GET /v1/daily; a day: /v1/daily/D),
  // ignored while one for the same key runs. Polled by Poll like the rest.
  virtual void FetchDaily(const std::string& /*day*/) {}
  // Failed: no answer (no network, 404, not a day's answer); Ready: Daily has it.
  virtual State DailyState(const std::string& /*day*/) const { return State::Failed; }
  virtual std::optional<DailyInfo> Daily(const std::string& /*day*/) const { return std::nullopt; }
  // As Refresh, for another board (a day's: "daily-D"); Top and Mine answer for it.
  // False when this reader cannot read other boards.
  virtual bool RefreshBoard(const std::string& /*board*/, int /*count*/) { return false; }
  // Starts a fetch of a player's verified best run on a board (closed days only).
  virtual void FetchReplay(const std::string& /*board*/, const std::string& /*player*/) {}
  virtual State ReplayState() const { return State::Failed; }
  // The run's bytes once ReplayState is Ready.
  virtual const std::vector<std::uint8_t>& ReplayBytes() const {
    static const std::vector<std::uint8_t> none;
    return none;
  }
};

}  // namespace svc
