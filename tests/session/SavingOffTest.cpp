// A session on a data folder whose writes are stopped (the game could not lock it) plays
// as ever, says so on screen, and leaves the folder as it found it.
#include <gtest/gtest.h>

#include <filesystem>

#include "automation/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeFile.h"
#include "session/SavingOffBanner.h"
#include "session/SessionDriver.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;

class SavingOffTest : public testing_support::SessionFixture {
 protected:
  void TearDown() override {
    session.reset();
    eng::SafeFile::ResumeWritesIn(dataDir);
    SessionFixture::TearDown();
  }
};

TEST_F(SavingOffTest, TheBannerIsUpAndNoFileIsWritten) {
  eng::SafeFile::StopWritesIn(dataDir, "the data folder cannot be locked");
  LaunchIntoGame();
  brinewick::SessionDriver driver(*session, 1.0 / 60.0);
  brinewick::AddBot(driver);
  driver.SetRunLimit(3);
  EXPECT_EQ(driver.Run(60 * 600), brinewick::SessionDriver::Stop::Runs);

  eng::GameObject* banner = engine().Find(brinewick::SavingOffBanner::kObjectName);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_EQ(banner->GetComponent<brinewick::SavingOffBanner>()->text(),
            "Not saving: the data folder cannot be locked");
  session.reset();  // its last save on the way out
  EXPECT_TRUE(fs::is_empty(dataDir)) << "three runs, not a file";
}

}  // namespace
