/*
 * Runs sign-ins and score reports against a local database, each after a set number of polls.
 * Authenticate and ReportScore only queue a Request; Poll counts it down and then completes it,
 * calling its callback if there is one. CompleteSignIn opens the database and adds the player, and
 * a score is stored only after that has succeeded. TopEntries reads the database at once, without
 * the queue.
 */
#include "services/SqliteLeaderboardService.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "services/LocalPlayerName.h"

namespace svc {

// playerName_ reads options_ because the parameter has been moved from by then, so options_ has to
// be declared before playerName_ in the class.
SqliteLeaderboardService::SqliteLeaderboardService(SqliteLeaderboardOptions options)
    : options_(std::move(options)), playerName_(LocalPlayerName(options_.playerName)) {
  options_.latencyPolls = std::max(1, options_.latencyPolls);
}

void SqliteLeaderboardService::Authenticate(SignInCallback callback) {
  pending_.push_back(
      {Request::Kind::SignIn, options_.latencyPolls, std::move(callback), nullptr, {}, 0});
}

void SqliteLeaderboardService::ReportScore(const std::string& identifier, std::int64_t score,
                                           ReportCallback callback) {
  // The request is queued all the same, so its callback still hears false from a later Poll.
  if (identifier.empty()) eng::Log::Warning("Leaderboards: refused a score without a board");
  pending_.push_back({Request::Kind::Report, options_.latencyPolls, nullptr, std::move(callback),
                      identifier, score});
}

bool SqliteLeaderboardService::TakeShowRequest() { return std::exchange(showRequested_, false); }

std::vector<LeaderboardEntry> SqliteLeaderboardService::TopEntries(const std::string& identifier,
                                                                   int limit) {
  if (identifier.empty()) {
    eng::Log::Warning("Leaderboards: asked for the entries of a board without a name");
    return {};
  }
  if (!db_) return {};
  return db_->Top(identifier, limit);
}

void SqliteLeaderboardService::Poll() {
  // Callbacks may ask for more; those wait for later polls.
  std::vector<Request> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With latencyPolls at 3, the count goes 2, 1, 0 and the request is done at the third Poll.
    if (--it->pollsLeft > 0) {
      ++it;
      continue;
    }
    due.push_back(std::move(*it));
    it = pending_.erase(it);
  }
  for (const Request& request : due) {
    if (request.kind == Request::Kind::Report)
      CompleteReport(request);
    else
      CompleteSignIn(request.signIn);
  }
}

void SqliteLeaderboardService::SetPlayerName(const std::string& name) {
  if (name.empty() || name == playerName_) return;
  // Signed in, the player row exists: it is renamed, or, with the name taken, the player
  // becomes that one.
  if (signedIn_ && db_ && !db_->RenamePlayer(playerName_, name)) db_->AddPlayer(name);
  DebugLine("Leaderboards: the local player is now " + name);
  // Assigned last, since RenamePlayer needs the old name. Reports still queued will be stored
  // under the new one.
  playerName_ = name;
}

void SqliteLeaderboardService::CompleteSignIn(const SignInCallback& callback) {
  std::string error;
  if (!signedIn_) {
    if (!db_) db_ = LeaderboardDatabase::Open(options_.databasePath, error);
    signedIn_ = db_ && db_->AddPlayer(playerName_);
    // When Open fails, its own error is kept. A database that did open stays open, so a later
    // sign-in only retries the player.
    if (db_ && !signedIn_) error = "cannot add the player " + playerName_;
    DebugLine(signedIn_ ? "Leaderboards: signed in as " + playerName_
                        : "Leaderboards: sign-in failed: " + error);
  }
  if (callback) callback(signedIn_, error);
}

void SqliteLeaderboardService::CompleteReport(const Request& request) {
  bool stored = false;
  if (request.identifier.empty()) {
    // Refused when asked, with its log line.
  } else if (!signedIn_) {
    DebugLine("Leaderboards: not signed in, score for " + request.identifier + " dropped");
  } else {
    // db_ is set here, because signedIn_ becomes true only with an open database.
    stored = db_->SubmitScore(request.identifier, playerName_, request.score,
                              std::int64_t(std::time(nullptr)));
    if (stored)
      DebugLine("Leaderboards: " + std::to_string(request.score) + " reported to " +
                request.identifier);
  }
  if (request.report) request.report(stored);
}

void SqliteLeaderboardService::DebugLine(const std::string& text) const {
  if (debugLog_) eng::Log::Info(text);
}

}  // namespace svc
