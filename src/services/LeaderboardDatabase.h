#pragma once
// The local leaderboards in one SQLite file: players by name and each player's best score
// per board. Every statement binds its values; nothing from outside becomes SQL text.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

struct sqlite3;

namespace svc {

class LeaderboardDatabase {
 public:
  // Opens the file, creating it and its folder when missing. A damaged file is moved
  // aside (logged) and a fresh one takes its place. Null, with the reason in `error`,
  // when no database can be opened.
  static std::unique_ptr<LeaderboardDatabase> Open(const std::filesystem::path& path,
                                                   std::string& error);
  ~LeaderboardDatabase();
  LeaderboardDatabase(const LeaderboardDatabase&) = delete;
  LeaderboardDatabase& operator=(const LeaderboardDatabase&) = delete;

  bool AddPlayer(const std::string& name);
  // The player's scores go under the new name. False, changing nothing, when another
  // player holds that name already or the old one is unknown.
  bool RenamePlayer(const std::string& from, const std::string& to);
  // Keeps the higher of the stored best and `score`. False when it could not be written.
  bool SubmitScore(const std::string& board, const std::string& player, std::int64_t score,
                   std::int64_t nowUnixSeconds);
  std::optional<std::int64_t> BestScore(const std::string& board, const std::string& player);
  std::vector<LeaderboardEntry> Top(const std::string& board, int limit);

 private:
  explicit LeaderboardDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace svc
