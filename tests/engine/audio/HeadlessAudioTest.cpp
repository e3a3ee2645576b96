/*
 * Plays over ten times as many sounds as HeadlessAudio keeps, checking that the total counts them
 * all while the kept list stays bounded and ends with the newest.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"

namespace {

TEST(HeadlessAudio, KeepsTheLatestPlaysAndCountsThemAll) {
  eng::HeadlessAudio audio;
  eng::SoundNode node;
  node.name = "coin";
  const size_t plays = eng::HeadlessAudio::kPlayedKept * 10 + 3;
  // Tracked after each play, since a final check would miss a passing overshoot.
  size_t most = 0;
  for (size_t i = 0; i < plays; ++i) {
    audio.PlaySound(node, "clip" + std::to_string(i), 1, 1);
    most = std::max(most, audio.played.size());
  }
  EXPECT_EQ(audio.playedTotal, plays);
  EXPECT_LE(most, eng::HeadlessAudio::kPlayedKept);
  EXPECT_EQ(audio.played.back().clip, "clip" + std::to_string(plays - 1));
  EXPECT_GE(audio.played.size(), eng::HeadlessAudio::kPlayedKept / 2);
}

}  // namespace
