// Which run a run races: a daily run its day's ghost file (another player's) over the
// player's best of the day, an endless run the player's best, and none without the file.
#include "game/replay/GhostPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/replay/ReplayFiles.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(GhostPath, TheRulesPickTheFileARunRaces) {
  const std::string day = "2027-01-02";
  struct Case {
    const char* name;
    std::vector<std::string> files;  // in replays/
    std::string day;
    std::string races;  // "" for none
  } cases[] = {
      {"endless, a best", {"best.bwr", "daily-2027-01-02.bwr"}, "", "best.bwr"},
      {"endless, no best", {"daily-2027-01-02.bwr", "ghost-daily-2027-01-02.bwr"}, "", ""},
      {"daily, a ghost file", {"best.bwr", "daily-2027-01-02.bwr", "ghost-daily-2027-01-02.bwr"}, day,
       "ghost-daily-2027-01-02.bwr"},
      {"daily, the day's best", {"best.bwr", "daily-2027-01-02.bwr", "ghost-daily-2027-01-01.bwr"}, day,
       "daily-2027-01-02.bwr"},
      {"daily, only the endless best", {"best.bwr", "daily-2027-01-01.bwr"}, day, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing_support::FreshTempDir("ghost-choice");
    fs::create_directories(dir / replay::kReplaysFolder);
    for (const std::string& file : c.files) std::ofstream(dir / replay::kReplaysFolder / file) << "x";
    const std::optional<fs::path> picked = replay::GhostFileFor(dir, c.day);
    EXPECT_EQ(picked ? picked->filename().string() : "", c.races);
    fs::remove_all(dir);
  }
  EXPECT_EQ(replay::GhostFileFor("/nonexistent-folder", day), std::nullopt);
}

TEST(GhostPath, AStepOutsideThePathIsItsStartOrItsBite) {
  replay::GhostPath path;
  EXPECT_EQ(path.At(3).y, 0);  // nothing made: nowhere, not a crash
  path.steps = {{0, -6.8f, 1}, {0, -6.75f, 1}, {0, -6.7f, -1}};
  path.biteStep = 2;
  EXPECT_EQ(path.At(-4).y, -6.8f);
  EXPECT_EQ(path.At(1).y, -6.75f);
  EXPECT_EQ(path.At(99).facing, -1);
}

}  // namespace
