/*
 * Saves notification schedules to a real file, loads them back, and checks what survives when the
 * file is missing or damaged. The fixture gives each test its own folder and a path inside it at
 * which nothing exists until the test writes there. A log capture opened before the load counts
 * the lines it causes, which tells a missing file (none) from a damaged one (one).
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "services/NotificationScheduleFile.h"

namespace {

namespace fs = std::filesystem;

class NotificationScheduleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "notifications.json";
  }

  testing_support::TempFolder folder_{"schedule"};
  // Initialised from folder_, so folder_ must stay declared first: members are built in
  // declaration order.
  fs::path dir_ = folder_.path();
  fs::path path_;
};

TEST_F(NotificationScheduleFileTest, WhatIsSavedLoadsBackAndNoTemporaryIsLeft) {
  svc::NotificationSchedule saved;
  saved.channels = {{"channel_id", "Default Channel", "Generic notifications", 3}};
  // Id 7 carries UTF-8 bytes outside ASCII, and id 9 has mostly empty texts and a negative time;
  // neither may be altered or dropped on the way through the file.
  saved.notifications = {
      {7,
       {"Brinewick", "The sharks miss you \xe2\x80\x99", "icon_0", "icon_1", "channel_id",
        1700000000}},
      {9, {"", "text only", "", "", "", -5}},
  };
  ASSERT_TRUE(svc::SaveNotificationSchedule(path_, saved));
  const svc::NotificationSchedule loaded = svc::LoadNotificationSchedule(path_);
  ASSERT_EQ(loaded.channels.size(), 1u);
  EXPECT_EQ(loaded.channels[0].id, "channel_id");
  EXPECT_EQ(loaded.channels[0].name, "Default Channel");
  EXPECT_EQ(loaded.channels[0].description, "Generic notifications");
  EXPECT_EQ(loaded.channels[0].importance, 3);
  EXPECT_EQ(loaded.notifications, saved.notifications);
  // The default-constructed iterator is the end, so the distance counts folder entries; 1 is the
  // schedule alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(NotificationScheduleFileTest, MissingFileIsAnEmptyScheduleWithoutALine) {
  eng::LogCapture log;
  const svc::NotificationSchedule loaded = svc::LoadNotificationSchedule(path_);
  EXPECT_TRUE(loaded.channels.empty());
  EXPECT_TRUE(loaded.notifications.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NotificationScheduleFileTest, DamagedContentGivesWhatMakesSenseAndOneWarning) {
  struct Case {
    const char* name;
    const char* content;
    size_t channels;
    size_t notifications;
    size_t warnings;
  };
  // In the last case one channel of three and one notification of six remain. A text id, a missing
  // fireTime, id 0, a numeric text and a repeated id each cost their entry, yet the seven bad
  // entries together give a single warning.
  const Case cases[] = {
      {"empty file", "", 0, 0, 1},
      {"not JSON", "{\"notifications\": [", 0, 0, 1},
      {"a list at the top", "[]", 0, 0, 1},
      {"notifications not a list", "{\"notifications\": 5}", 0, 0, 1},
      {"an empty object", "{}", 0, 0, 0},
      {"bad entries among good ones",
       R"({"channels": [{"id": "c"}, {"name": "no id"}, 3],
           "notifications": [{"id": 1, "fireTime": 10, "text": "ok"},
                             {"id": "x", "fireTime": 1}, {"id": 2}, {"id": 0, "fireTime": 1},
                             {"id": 3, "fireTime": 5, "text": 7},
                             {"id": 1, "fireTime": 99, "text": "same id"}]})",
       1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unnamed stream closes at the end of the statement, so the content is on file before the
    // load, and trunc clears the previous case.
    std::ofstream(path_, std::ios::trunc) << c.content;
    eng::LogCapture log;
    const svc::NotificationSchedule loaded = svc::LoadNotificationSchedule(path_);
    EXPECT_EQ(loaded.channels.size(), c.channels);
    EXPECT_EQ(loaded.notifications.size(), c.notifications);
    EXPECT_EQ(log.Lines().size(), c.warnings);
  }
}

TEST_F(NotificationScheduleFileTest, SaveIntoAFileInsteadOfAFolderFailsWithALine) {
  // A regular file in the place of a parent folder makes the save fail whatever rights the test
  // runs with.
  std::ofstream(dir_ / "blocker") << "x";
  eng::LogCapture log;
  EXPECT_FALSE(svc::SaveNotificationSchedule(dir_ / "blocker" / "notifications.json", {}));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
