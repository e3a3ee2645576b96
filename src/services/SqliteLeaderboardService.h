#pragma once
// The leaderboard service on this machine: one local player, boards in a SQLite file in the
// data folder. Sign-in and reports complete a few polls later, as a platform service would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/LeaderboardDatabase.h"
#include "services/LeaderboardService.h"

namespace svc {

struct SqliteLeaderboardOptions {
  static constexpr const char* kFileName = "leaderboards.sqlite";

  std::filesystem::path databasePath;
  std::string playerName;  // empty: the user's login name
  int latencyPolls = 1;    // polls after the request that its callback runs on (at least 1)
};

class SqliteLeaderboardService : public LeaderboardService {
 public:
  explicit SqliteLeaderboardService(SqliteLeaderboardOptions options);

  void Activate() override { active_ = true; }
  bool IsActive() const override { return active_; }
  void SetDebugLog(bool on) override { debugLog_ = on; }
  bool DebugLog() const override { return debugLog_; }

  bool IsAuthenticated() const override { return signedIn_; }
  std::string UserName() const override { return signedIn_ ? playerName_ : std::string(); }
  void SetPlayerName(const std::string& name) override;
  void Authenticate(SignInCallback callback) override;

  void ReportScore(const std::string& identifier, std::int64_t score,
                   ReportCallback callback) override;

  void ShowLeaderboard() override { showRequested_ = true; }
  bool TakeShowRequest() override;

  std::vector<LeaderboardEntry> TopEntries(const std::string& identifier, int limit) override;

  void Poll() override;

 private:
  struct Request {
    enum class Kind { SignIn, Report } kind;
    int pollsLeft;
    SignInCallback signIn;
    ReportCallback report;
    std::string identifier;
    std::int64_t score = 0;
  };

  void CompleteSignIn(const SignInCallback& callback);
  void CompleteReport(const Request& request);
  void DebugLine(const std::string& text) const;

  SqliteLeaderboardOptions options_;
  std::string playerName_;
  std::unique_ptr<LeaderboardDatabase> db_;
  std::vector<Request> pending_;
  bool active_ = false;
  bool debugLog_ = false;
  bool signedIn_ = false;
  bool showRequested_ = false;
};

}  // namespace svc
