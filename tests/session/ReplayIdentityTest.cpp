// The player a replay names: kept through the file, refused when it is not a board key,
// and absent (not refused) in a file of the version before it.
#include <gtest/gtest.h>

#include "replay/ReplayFormat.h"

namespace {

// A file with no player and no day, rewritten as version 2 (which has neither field).
std::vector<uint8_t> AsVersionTwo(std::vector<uint8_t> bytes, size_t simulationLength) {
  // the empty player's length byte, the empty day's and the day's 8-byte seed
  const auto at = bytes.begin() + 10 + 1 + std::ptrdiff_t(simulationLength);
  bytes.erase(at, at + 10);
  bytes[4] = 2;
  const uint32_t body = uint32_t(bytes.size() - 14);
  for (int i = 0; i < 4; ++i) bytes[6 + size_t(i)] = uint8_t(body >> (8 * i));
  bytes.resize(bytes.size() - 4);
  const uint32_t crc = replay::Crc32(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(crc >> (8 * i)));
  return bytes;
}

TEST(ReplayIdentity, ThePlayerIsKeptAndAnOldFileReadsWithNone) {
  replay::Replay r;
  r.simulation = "0123456789abcdef";
  r.score = 7;
  r.deathStep = 100;
  r.seconds.resize(1);  // one whole second before the death
  r.player = std::string(64, 'a');
  EXPECT_EQ(replay::DecodeReplay(replay::EncodeReplay(r)).replay->player, r.player);
  r.player = "not-a-key";
  EXPECT_NE(replay::DecodeReplay(replay::EncodeReplay(r)).error.find("board key"), std::string::npos);
  r.player.clear();
  const replay::DecodeResult old = replay::DecodeReplay(AsVersionTwo(replay::EncodeReplay(r), r.simulation.size()));
  ASSERT_TRUE(old.replay) << old.error;
  EXPECT_EQ(old.replay->player, "");
  EXPECT_EQ(old.replay->score, 7);
}

}  // namespace
