#pragma once
// The platform's leaderboard service as the game uses it: a local player who signs in,
// scores reported to boards named by identifier, and the service's own leaderboard screen.
// Results never arrive inside the call that asked: callbacks run from Poll, which the game
// calls once a frame on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace svc {

struct LeaderboardEntry {
  int rank = 0;  // 1 for the best; equal scores share a rank
  std::string playerName;
  std::int64_t score = 0;
  int character = -1;   // a day's board: the character of the entry's best run; -1 unknown
  std::string player{}; // the global board's key of the entry (64 hex); empty locally
};

class LeaderboardService {
 public:
  using SignInCallback = std::function<void(bool success, const std::string& error)>;
  using ReportCallback = std::function<void(bool success)>;

  virtual ~LeaderboardService() = default;

  // Makes this the active social platform of the game.
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;

  // The service's own diagnostic lines.
  virtual void SetDebugLog(bool on) = 0;
  virtual bool DebugLog() const = 0;

  virtual bool IsAuthenticated() const = 0;
  // The signed-in player's name; empty while not signed in.
  virtual std::string UserName() const = 0;
  virtual void Authenticate(SignInCallback callback) = 0;
  // The local player is called this from now on (set in the game's settings); the
  // scores already kept under the old name follow it.
  virtual void SetPlayerName(const std::string& name) = 0;

  // Reports to the board of that identifier; a new identifier starts a new board.
  virtual void ReportScore(const std::string& identifier, std::int64_t score,
                           ReportCallback callback) = 0;

  // Asks for the leaderboard screen; the window takes the request and opens it.
  virtual void ShowLeaderboard() = 0;
  virtual bool TakeShowRequest() = 0;

  // The best entries of a board, best first, for the leaderboard screen.
  virtual std::vector<LeaderboardEntry> TopEntries(const std::string& identifier, int limit) = 0;

  // Completes pending requests and runs their callbacks.
  virtual void Poll() = 0;
};

}  // namespace svc
