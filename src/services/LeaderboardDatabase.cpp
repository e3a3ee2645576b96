#include "services/LeaderboardDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace svc {
namespace {

namespace fs = std::filesystem;

// Runs on each open, so it must change nothing in a file that already has the tables. The primary
// key of best_scores is also what the upsert's ON CONFLICT names.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS best_scores (
  board TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  achieved_at INTEGER NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX IF NOT EXISTS best_scores_by_rank ON best_scores (board, score DESC);
)sql";

// A known name changes nothing and still ends in SQLITE_DONE, so AddPlayer returns true for it
// too.
constexpr std::string_view kAddPlayer =
    "INSERT INTO players (name) VALUES (?1) ON CONFLICT (name) DO NOTHING";

// A lower score leaves the stored best (and the time it was reached) alone.
constexpr std::string_view kSubmitScore =
    "INSERT INTO best_scores (board, player_id, score, achieved_at) "
    "VALUES (?1, (SELECT id FROM players WHERE name = ?2), ?3, ?4) "
    "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, "
    "achieved_at = excluded.achieved_at WHERE excluded.score > best_scores.score";

constexpr std::string_view kBestScore =
    "SELECT s.score FROM best_scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.board = ?1 AND p.name = ?2";

// Whoever reached a tied score first is listed first.
constexpr std::string_view kTop =
    "SELECT RANK() OVER (ORDER BY s.score DESC), p.name, s.score "
    "FROM best_scores s JOIN players p ON p.id = s.player_id WHERE s.board = ?1 "
    "ORDER BY s.score DESC, s.achieved_at ASC, p.name ASC LIMIT ?2";

constexpr std::string_view kRenamePlayer =
    "UPDATE players SET name = ?2 WHERE name = ?1 AND NOT EXISTS (SELECT 1 FROM players WHERE name = ?2)";

constexpr std::string_view kStatements[] = {kAddPlayer, kSubmitScore, kBestScore, kTop, kRenamePlayer};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement, nullptr);
  return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // The strings outlive the statement's step, so SQLite need not copy them.
  sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The low byte is the primary result code: 267, SQLITE_CORRUPT_VTAB, becomes 11, SQLITE_CORRUPT.
// SQLITE_ERROR counts as damage because a missing table or column is reported that way when a
// statement is compiled.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR;
}

enum class Outcome { Ok, Damaged, Failed };

// A damaged file fails the integrity check or lacks the tables and columns we expect;
// a busy, locked or unwritable one is not damaged and is left alone.
Outcome CheckAndPrepare(sqlite3* db, std::string& error) {
  // quick_check answers with a single row "ok" or with rows of problems, so the first row decides.
  // If it cannot be compiled, the connection's error code takes the place of the step's.
  Statement check = Prepare(db, "PRAGMA quick_check");
  int code = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
  if (code == SQLITE_ROW && ColumnText(check.get(), 0) != "ok") {
    error = "integrity check: " + ColumnText(check.get(), 0);
    return Outcome::Damaged;
  }
  if (code != SQLITE_ROW) {
    error = sqlite3_errmsg(db);
    return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
  }
  check.reset();
  char* message = nullptr;
  code = sqlite3_exec(db, std::string(kSchema).c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
  }
  for (std::string_view sql : kStatements) {
    if (!Prepare(db, sql)) {
      error = sqlite3_errmsg(db);
      return IsDamage(sqlite3_errcode(db)) ? Outcome::Damaged : Outcome::Failed;
    }
  }
  return Outcome::Ok;
}

Outcome TryOpen(const fs::path& path, sqlite3*& db, std::string& error) {
  db = nullptr;
  // Made empty (0600, as every saved file) before SQLite sees it, which would make it
  // 0644; its journals take the database's mode.
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) {
    std::string why;
    if (std::FILE* f = eng::SafeFile::OpenAppend(path, why)) std::fclose(f);
  }
  const int code =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (code != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    db = nullptr;
    return Outcome::Failed;
  }
  // Another copy of the game may be writing; wait a moment rather than fail at once.
  sqlite3_busy_timeout(db, 100);
  const Outcome outcome = CheckAndPrepare(db, error);
  if (outcome != Outcome::Ok) {
    sqlite3_close(db);
    db = nullptr;
  }
  return outcome;
}

// Saving is off in the data folder: the board lives in memory for the session, copied
// from the file as it was (or empty when it cannot be read).
Outcome OpenCopy(const fs::path& path, sqlite3*& db, std::string& error) {
  db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    db = nullptr;
    return Outcome::Failed;
  }
  sqlite3* file = nullptr;
  if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    if (sqlite3_backup* copy = sqlite3_backup_init(db, "main", file, "main")) {
      sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    }
  }
  sqlite3_close(file);
  Outcome outcome = CheckAndPrepare(db, error);
  if (outcome == Outcome::Damaged) {
    sqlite3_close(db);
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    outcome = CheckAndPrepare(db, error);
  }
  if (outcome != Outcome::Ok) {
    sqlite3_close(db);
    db = nullptr;
  }
  return outcome;
}

// Keeps the damaged file (and its journal, which must not meet the fresh file) for a look.
bool MoveAside(const fs::path& path, fs::path& aside) {
  aside = path;
  aside += ".damaged-" + std::to_string(std::time(nullptr));
  std::string why;
  if (!eng::SafeFile::Rename(path, aside, why)) return false;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path from = path, to = aside;
    from += suffix;
    to += suffix;
    std::error_code ec;
    if (fs::exists(from, ec)) eng::SafeFile::Rename(from, to, why);
  }
  return true;
}

// The database at `path`, or null with the reason. A damaged file is moved aside and a
// fresh one made; in a folder whose writes are stopped, a copy in memory.
sqlite3* OpenDatabase(const fs::path& path, std::string& error) {
  std::error_code ec;
  const fs::file_status kind = fs::symlink_status(path, ec);
  // SQLite would open a FIFO and wait on it for ever; a device is no database either.
  if (fs::exists(kind) && !fs::is_regular_file(kind) && !fs::is_symlink(kind)) {
    error = "not a regular file";
    return nullptr;
  }
  sqlite3* db = nullptr;
  if (eng::SafeFile::WritesStoppedAt(path)) return OpenCopy(path, db, error) == Outcome::Ok ? db : nullptr;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  Outcome outcome = TryOpen(path, db, error);
  if (outcome == Outcome::Damaged) {
    fs::path aside;
    if (!MoveAside(path, aside)) {
      error = "it is damaged (" + error + ") and could not be moved aside";
      return nullptr;
    }
    eng::Log::Warning("Leaderboards: " + path.string() + " is damaged (" + error + "); moved to " +
                      aside.string() + ", starting a fresh one");
    outcome = TryOpen(path, db, error);
  }
  return outcome == Outcome::Ok ? db : nullptr;
}

}  // namespace

std::unique_ptr<LeaderboardDatabase> LeaderboardDatabase::Open(const fs::path& path,
                                                               std::string& error) {
  // The service asks again on each request until it opens: one line, not one a request.
  const std::string failed = "Leaderboards: cannot open " + path.string();
  std::string why;
  sqlite3* db = OpenDatabase(path, why);
  if (!db) {
    eng::FailureLog::Failed(eng::LogLevel::Warning, failed, why);
    error = "cannot open " + path.string() + ": " + why;
    return nullptr;
  }
  eng::FailureLog::Cleared(failed, "Leaderboards: opening " + path.string());
  return std::unique_ptr<LeaderboardDatabase>(new LeaderboardDatabase(db));
}

LeaderboardDatabase::~LeaderboardDatabase() { sqlite3_close(db_); }

bool LeaderboardDatabase::AddPlayer(const std::string& name) {
  Statement statement = Prepare(db_, kAddPlayer);
  if (statement) BindText(statement.get(), 1, name);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_DONE) {
    eng::FailureLog::Failed(eng::LogLevel::Warning, "Leaderboards: could not add the player", sqlite3_errmsg(db_));
    return false;
  }
  eng::FailureLog::Cleared("Leaderboards: could not add the player", "Leaderboards: adding players");
  return true;
}

bool LeaderboardDatabase::RenamePlayer(const std::string& from, const std::string& to) {
  Statement statement = Prepare(db_, kRenamePlayer);
  if (statement) {
    BindText(statement.get(), 1, from);
    BindText(statement.get(), 2, to);
  }
  if (!statement || sqlite3_step(statement.get()) != SQLITE_DONE) {
    eng::Log::Warning(std::string("Leaderboards: could not rename the player: ") + sqlite3_errmsg(db_));
    return false;
  }
  return sqlite3_changes(db_) == 1;
}

bool LeaderboardDatabase::SubmitScore(const std::string& board, const std::string& player,
                                      std::int64_t score, std::int64_t nowUnixSeconds) {
  Statement statement = Prepare(db_, kSubmitScore);
  if (statement) {
    BindText(statement.get(), 1, board);
    BindText(statement.get(), 2, player);
    sqlite3_bind_int64(statement.get(), 3, score);
    sqlite3_bind_int64(statement.get(), 4, nowUnixSeconds);
  }
  if (!statement || sqlite3_step(statement.get()) != SQLITE_DONE) {
    eng::FailureLog::Failed(eng::LogLevel::Warning, "Leaderboards: could not store a score on " + board,
                            sqlite3_errmsg(db_));
    return false;
  }
  eng::FailureLog::Cleared("Leaderboards: could not store a score on " + board, "Leaderboards: storing scores on " + board);
  return true;
}

// An unknown player, a board without a score for the player and a failed read all give nullopt.
std::optional<std::int64_t> LeaderboardDatabase::BestScore(const std::string& board,
                                                           const std::string& player) {
  Statement statement = Prepare(db_, kBestScore);
  if (!statement) return std::nullopt;
  BindText(statement.get(), 1, board);
  BindText(statement.get(), 2, player);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(statement.get(), 0);
}

// RANK leaves gaps after ties: scores 50, 50 and 40 come back as ranks 1, 1 and 3. An error midway
// is logged and the entries read so far are returned.
std::vector<LeaderboardEntry> LeaderboardDatabase::Top(const std::string& board, int limit) {
  std::vector<LeaderboardEntry> entries;
  Statement statement = Prepare(db_, kTop);
  // SQLite reads a negative LIMIT as no limit at all, so such values must stop here.
  if (!statement || limit <= 0) return entries;
  BindText(statement.get(), 1, board);
  sqlite3_bind_int(statement.get(), 2, limit);
  int code;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    entries.push_back({sqlite3_column_int(statement.get(), 0), ColumnText(statement.get(), 1),
                       sqlite3_column_int64(statement.get(), 2)});
  }
  if (code != SQLITE_DONE)
    eng::Log::Warning("Leaderboards: could not read " + board + ": " + sqlite3_errmsg(db_));
  return entries;
}

}  // namespace svc
