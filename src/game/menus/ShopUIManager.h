#pragma once
// A second, smaller settings canvas with just the sound and music switches (in the shop).
// Its music switch changes only the setting: playback follows at the next start of music.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class UiImage;
}  // namespace eng

class ShopUIManager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> settingsCanvas;
  eng::Ref<eng::UiImage> soundSettingsIcon;
  eng::Ref<eng::UiImage> musicSettingsIcon;
  std::string soundEnabledIcon = "ui_sound_on";
  std::string soundDisabledIcon = "ui_sound_off";
  std::string musicEnabledIcon = "ui_music_on";
  std::string musicDisabledIcon = "ui_music_off";

  void Awake() override;
  void SettingsButtonPressed();
  void SoundButtonPressed();
  void MusicButtonPressed();
  void UpdateSettingsButtonsSprites();
  void BackButtonPressed() {}
};
