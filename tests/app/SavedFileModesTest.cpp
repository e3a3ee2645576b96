// Everything a session saves in its data folder is the player's alone (0600): the
// local leaderboard's database as much as the store, the log and the replays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(SavedFileModes, EveryFileInTheDataFolderIsTheOwnersAlone) {
  testing_support::TempFolder dir("modes");
  auto [rc, out] = testing_support::RunBrinewick("--headless --bot --runs 2 --seed 4 --data-dir " + dir.path().string());
  ASSERT_EQ(rc, 0) << out;
  ASSERT_TRUE(fs::exists(dir.path() / "leaderboards.sqlite"));
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::perms others = entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(others, fs::perms::none) << entry.path();
  }
  EXPECT_GT(files, 3u);
}
