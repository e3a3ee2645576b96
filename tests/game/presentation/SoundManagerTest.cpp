/*
 * Plays sounds and music through the sound manager and checks what the headless audio backend
 * heard. The backend keeps a list of played sounds and one music state; the tests compare these
 * before and after a change of the sound switch, the music switch or the advert flag. The manager
 * is reached through the toolbox, so a test has to launch or boot first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "game/FieldTestKit.h"
#include "game/presentation/SoundManager.h"

namespace {

struct SoundManagerTest : field_test::FieldFixture {
  SoundManager& sm() { return *Toolbox::Instance()->soundManager; }
  eng::HeadlessAudio& heard() { return *engine().System<eng::Audio>().headless(); }
  int Count(const std::string& node) {
    auto& p = heard().played;
    return int(std::count_if(p.begin(), p.end(), [&](const eng::PlayedSound& s) { return s.node == node; }));
  }
};

TEST_F(SoundManagerTest, RoarsOnTheFirstRunningFrameThenEverySevenToFifteenSeconds) {
  Boot();
  EXPECT_EQ(Count("roar"), 0) << "no roar outside a run";
  gm().StartVornMode();
  Frames(1);
  EXPECT_EQ(Count("roar"), 1);
  float next = sm().timeToEvilSound();
  EXPECT_GE(next, 7.0f);
  EXPECT_LE(next, 15.0f);
}

TEST_F(SoundManagerTest, SoundSwitchAndAdFlagGateEveryEffectButNotMusic) {
  Boot();
  Seconds(0.5);
  EXPECT_EQ(heard().music, eng::MusicState::Playing) << "music starts a second after the facade";
  sp().SetSoundEnabled(false);
  // Later checks compare with this length, since the list keeps its earlier entries.
  size_t before = heard().played.size();
  gm().StartVornMode();
  Frames(2);
  sm().PlayCoinSound(1.5f);
  EXPECT_EQ(heard().played.size(), before) << "nothing is heard with sound off";
  EXPECT_GT(sm().timeToEvilSound(), 0) << "the roar timer still runs and redraws";

  sp().SetSoundEnabled(true);
  sm().AdvStarted();
  sm().PlayButtonSound();
  EXPECT_EQ(heard().played.size(), before);
  sm().AdvEnded();
  sm().PlayCoinSound(2.8f);
  ASSERT_EQ(heard().played.size(), before + 1);
  EXPECT_EQ(heard().played.back().node, "coin");
  // The pitch may differ by 5 percent: 2.8 * 0.05 = 0.14, so 2.66 to 2.94 passes.
  EXPECT_NEAR(heard().played.back().pitch, 2.8f, 2.8f * 0.05f) << "the pitch reaches the backend";
}

TEST_F(SoundManagerTest, MusicFollowsItsSwitchExceptResume) {
  Boot();
  sm().StopMusic();
  sp().SetMusicEnabled(false);
  sm().PlayMusic();
  EXPECT_EQ(heard().music, eng::MusicState::Stopped);
  sm().ResumeMusic();
  EXPECT_EQ(heard().music, eng::MusicState::Playing) << "resume does not ask the switch";
  sm().PauseMusic();
  EXPECT_EQ(heard().music, eng::MusicState::Paused);
}

TEST_F(SoundManagerTest, MusicSwitchedOffAtLaunchStaysSilent) {
  Launch();
  Frames(1);
  sp().SetMusicEnabled(false);
  // The second launch has to pick up the stored switch; 1.5 s goes past the one second after which
  // music would start.
  Launch();
  Seconds(1.5);
  EXPECT_EQ(engine().System<eng::Audio>().headless()->music, eng::MusicState::Stopped);
}

}  // namespace
