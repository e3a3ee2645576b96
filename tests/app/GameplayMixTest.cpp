// The game's real output at a usual loudness: a bot session recorded through the real
// mixer and SDL's disk audio driver, measured as a loudness meter would. The session runs
// at real-time pace, so it is kept short.
#include <gtest/gtest.h>

#include "GameplayRecording.h"
#include "engine/audio/Loudness.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

struct GameplayMixTest : testing_support::SessionFixture {};

TEST_F(GameplayMixTest, ARecordedSessionIsAtGameLoudnessWithPeaksUnderTheCeiling) {
  test::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  test::ScopedEnv file{"SDL_DISKAUDIOFILE", nullptr};
  brinewick::GameplayRecording recording{dataDir + "/game", dataDir + "/gameplay.raw", 16};
  std::string error;
  ASSERT_TRUE(brinewick::RecordGameplay(recording, error)) << error;
  std::optional<eng::Pcm> pcm = brinewick::ReadRawStereo(recording.rawFile);
  ASSERT_TRUE(pcm);
  const eng::LoudnessFigures f = eng::MeasureLoudness(*pcm);
  EXPECT_GT(f.seconds, 15);
  EXPECT_GE(f.integratedLufs, -19.5);
  EXPECT_LE(f.integratedLufs, -15.0);
  EXPECT_LT(f.peakDbfs, -1.0) << "headroom under full scale";
}

}  // namespace
