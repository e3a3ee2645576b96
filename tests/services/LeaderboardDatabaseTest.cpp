/*
 * Checks a score table kept in an SQLite file: players are added, scores submitted per board, and
 * the best ones read back singly or as a ranked list. The fixture opens the database in a
 * temporary folder, and tests close and reopen it to see what was stored. Other tests put broken
 * or foreign files at the path first, and tell a damaged file, which is moved aside, from a
 * location that cannot be opened.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/LeaderboardDatabase.h"

namespace {

namespace fs = std::filesystem;

class LeaderboardDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "leaderboards.sqlite";
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure it
  // returns null, and most callers use the result unchecked.
  std::unique_ptr<svc::LeaderboardDatabase> Open() {
    std::string error;
    auto db = svc::LeaderboardDatabase::Open(path_, error);
    EXPECT_TRUE(db) << error;
    return db;
  }

  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        found.push_back(entry.path());
    return found;
  }

  testing_support::TempFolder folder_{"lbdb"};
  fs::path dir_ = folder_.path();
  fs::path path_;
};

TEST_F(LeaderboardDatabaseTest, KeepsEachPlayersBestPerBoardAcrossReopening) {
  {
    auto db = Open();
    ASSERT_TRUE(db->AddPlayer("ann"));
    ASSERT_TRUE(db->AddPlayer("ann"));  // adding twice is harmless
    // Submitting a lower or equal score still succeeds; it just does not replace the best, which
    // stays 40.
    for (std::int64_t score : {12, 40, 7, 40, -3})
      EXPECT_TRUE(db->SubmitScore("SCORE", "ann", score, 1));
    EXPECT_TRUE(db->SubmitScore("COINS", "ann", 5, 1));
  }
  auto db = Open();
  EXPECT_EQ(db->BestScore("SCORE", "ann"), 40);
  EXPECT_EQ(db->BestScore("COINS", "ann"), 5);
  EXPECT_EQ(db->BestScore("OTHER", "ann"), std::nullopt);
  // The largest value of SQLite's signed 64-bit integer must pass through without being rounded or
  // cut.
  EXPECT_TRUE(db->SubmitScore("SCORE", "ann", INT64_MAX, 2));
  EXPECT_EQ(db->BestScore("SCORE", "ann"), INT64_MAX);
}

TEST_F(LeaderboardDatabaseTest, ScoreOfAnUnknownPlayerIsRefused) {
  auto db = Open();
  eng::LogCapture log;
  EXPECT_FALSE(db->SubmitScore("SCORE", "nobody", 3, 1));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LeaderboardDatabaseTest, RanksBestFirstTiesShareARankEarlierFirst) {
  auto db = Open();
  for (const char* name : {"ann", "bob", "cat", "dan"}) db->AddPlayer(name);
  // Bob is submitted before Ann but with the later time, 200 against 100. Ann must be listed
  // first, so the order among ties comes from the time and not from insertion.
  db->SubmitScore("B", "bob", 50, 200);
  db->SubmitScore("B", "ann", 50, 100);
  db->SubmitScore("B", "cat", 90, 300);
  db->SubmitScore("B", "dan", 10, 50);
  // A high score on another board, which must not lift Dan on board "B".
  db->SubmitScore("other", "dan", 1000, 50);

  const std::vector<svc::LeaderboardEntry> top = db->Top("B", 3);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{top[0].playerName, top[1].playerName, top[2].playerName}),
            (std::vector<std::string>{"cat", "ann", "bob"}));
  // Both 50s share rank 2, although their order in the list is fixed.
  EXPECT_EQ((std::vector<int>{top[0].rank, top[1].rank, top[2].rank}), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(top[0].score, 90);
  EXPECT_EQ(db->Top("B", 10).size(), 4u);
  EXPECT_TRUE(db->Top("B", 0).empty());
  EXPECT_TRUE(db->Top("nothing yet", 10).empty());
}

TEST_F(LeaderboardDatabaseTest, NamesThatLookLikeSqlAreStoredAsText) {
  // The quote would end a string literal if the name were pasted into the statement, and the rest
  // would run as SQL.
  const std::string board = "x'); DROP TABLE best_scores; --";
  const std::string player = "Robert'); DROP TABLE players; --";
  auto db = Open();
  ASSERT_TRUE(db->AddPlayer(player));
  ASSERT_TRUE(db->SubmitScore(board, player, 9, 1));
  const auto top = db->Top(board, 5);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].playerName, player);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void RunSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  // Closed before the store opens the file, so the two connections never overlap.
  sqlite3_close(db);
}

TEST_F(LeaderboardDatabaseTest, DamagedFileIsMovedAsideAndAFreshOneWorks) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path&);
  };
  // The third case is a valid SQLite file whose table has the wrong columns, so being able to open
  // it is not enough: the shape must be checked too.
  const Case cases[] = {
      {"not a database", [](const fs::path& p) { WriteFile(p, std::string(4096, 'x')); }},
      {"header smashed",
       [](const fs::path& p) {
         RunSql(p, "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
         // Opening with both in and out keeps the rest of the file. Only the first 16 bytes, where
         // SQLite has its format string, are overwritten.
         std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
         file.write("garbage garbage!", 16);
       }},
      {"tables of another shape",
       [](const fs::path& p) { RunSql(p, "CREATE TABLE best_scores (x TEXT);"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that exactly one moved-aside file can be expected.
    // The earlier database is already closed, as it lived only inside its own loop pass.
    for (const fs::path& old : DamagedFiles()) fs::remove(old);
    fs::remove(path_);
    c.damage(path_);

    eng::LogCapture log;
    auto db = Open();
    ASSERT_TRUE(db);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
    EXPECT_TRUE(db->AddPlayer("ann"));
    EXPECT_TRUE(db->SubmitScore("SCORE", "ann", 4, 1));
    EXPECT_EQ(db->BestScore("SCORE", "ann"), 4);
  }
}

TEST_F(LeaderboardDatabaseTest, UnopenableLocationGivesAReasonNotADatabase) {
  WriteFile(dir_ / "file", "a file where a folder should be");
  std::string error;
  eng::LogCapture log;
  // The path leads through a plain file, so the location is at fault and not the content. Nothing
  // may be moved aside, and the caller gets the reason as text.
  auto db = svc::LeaderboardDatabase::Open(dir_ / "file" / "leaderboards.sqlite", error);
  EXPECT_FALSE(db);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(DamagedFiles().empty());
}

}  // namespace
