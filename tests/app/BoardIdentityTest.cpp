// The game's board identity as a player meets it: made at the first launch with a board
// set, the same on the next launch, and never printed.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/LoopbackPorts.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

using testing_support::RunBrinewick;

TEST(BoardIdentity, IsMadeOnceWithABoardSetAndNeverShown) {
  testing_support::TempFolder data("board-identity");
  const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort(SOCK_STREAM));
  const std::string run = "--headless --frames 3 --log dev --data-dir " + data.path().string() + " --set board.url=" + url;
  auto [rc1, out1] = RunBrinewick(run);
  ASSERT_EQ(rc1, 0) << out1;
  std::smatch made;
  ASSERT_TRUE(std::regex_search(out1, made, std::regex("made a new key pair, player ([0-9a-f]{64})"))) << out1;
  auto [rc2, out2] = RunBrinewick(run);
  ASSERT_EQ(rc2, 0) << out2;
  EXPECT_EQ(out2.find("made a new key pair"), std::string::npos) << out2;
  auto [rcd, dump] = RunBrinewick("--prefs-dump --data-dir " + data.path().string() + " --set board.url=" + url);
  EXPECT_EQ(rcd, 0);
  EXPECT_EQ(dump.find("board.identity"), std::string::npos) << dump;
  EXPECT_NE(dump.find("SessionCounter"), std::string::npos) << dump;
}

}  // namespace
