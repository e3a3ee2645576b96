#pragma once
// Talks to the leaderboard service: signs the player in, maps the game's board names to
// the service's identifiers and reports scores. Nothing depends on the result.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Identifiers the leaderboard service gave the game.
struct GPGSIds {
  static constexpr const char* leaderboard_best_score = "bw_best_score";
};

class GameCenterManager : public eng::Component {
 public:
  struct Leaderboard {
    std::string name;
    std::string iosID;
    std::string androidID;
  };
  std::vector<Leaderboard> _leaderboards;

  bool IsAuthenticated() const;
  std::optional<std::string> Username() const;
  // The name the player goes by on the local and the global board: what was set in the
  // settings, else the player.name setting's or the login name (svc::PlayerNameFor).
  std::string PlayerName() const;
  // Keeps a new name (stored at once) and gives it to both boards; false, changing
  // nothing, for a name the boards would not take (1 to 24 characters, no controls).
  bool SetPlayerName(const std::string& name);
  void InitPlatform();
  void Authenticate(std::function<void(bool, const std::string&)> callback);
  void ReportScore(const std::string& leaderboardName, int64_t score);
  void ShowLeaderboard();

  void Awake() override;
};
