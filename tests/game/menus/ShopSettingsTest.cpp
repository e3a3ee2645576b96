/*
 * Walks once through the shop's own settings canvas in a booted game: opens it, flips sound and
 * then music, and closes it with the same button that opened it.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/ui/UiImage.h"
#include "game/FrontEndTestKit.h"

namespace {

struct ShopSettingsTest : front_end_test::FrontEndFixture {};

TEST_F(ShopSettingsTest, TheShopsOwnSwitchesFlipTheSettingsAndMusicKeepsPlaying) {
  Boot();
  Press("SkinsButton");
  ASSERT_TRUE(Shown("ShopPanel"));
  EXPECT_FALSE(Shown("ShopSettingsCanvas"));
  Press("ShopSettingsButton");
  ASSERT_TRUE(Shown("ShopSettingsCanvas"));
  auto* soundIcon = engine().Find("ShopSoundIcon")->GetComponent<eng::UiImage>();
  EXPECT_EQ(soundIcon->sprite, "ui_sound_on");

  Press("ShopSoundSwitch");
  EXPECT_FALSE(sp().SoundEnabled());
  EXPECT_EQ(soundIcon->sprite, "ui_sound_off");

  // The state is held by value from before the press, so the comparison spans the press itself:
  // setting and icon change while the audio system's music state stays equal.
  eng::MusicState before = engine().System<eng::Audio>().headless()->music;
  Press("ShopMusicSwitch");
  EXPECT_FALSE(sp().MusicEnabled());
  EXPECT_EQ(engine().System<eng::Audio>().headless()->music, before) << "this switch changes only the setting";
  EXPECT_EQ(engine().Find("ShopMusicIcon")->GetComponent<eng::UiImage>()->sprite, "ui_music_off");

  Press("ShopSettingsButton");
  EXPECT_FALSE(Shown("ShopSettingsCanvas"));
}

}  // namespace
