#pragma once
// The settings panel of the start screen: five switches (sound, music, reminders,
// ghosts, haptics) with on/off icons and an ON or OFF each, and the privacy and terms
// pages.
//
// Rules it keeps:
// - Every switch writes through to the saved settings at once and saves them, so a
//   switch survives the game being closed straight after.
// - The icons are refreshed from the saved settings after each press and on each opening,
//   never from a copy of their own.
// - Music follows its switch at once: off stops it, on starts it.
// - Presses that reach it while the panel is closed (or on the haptics switch of a
//   device without haptics), and an opening during a run, are logged and change nothing.
// The front-end hides the haptics switch and shrinks the panel on devices without haptics.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class MainGameManager;
class SoundManager;
class StartUIController;
class StatePersister;

class SettingsPanelController : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<StartUIController> _uiController;
  eng::Ref<MainGameManager> _mainGameManager;  // its link handler opens the pages
  eng::Ref<eng::GameObject> _settingsPopupNode;
  eng::Ref<eng::UiImage> soundIcon;
  eng::Ref<eng::UiImage> musicIcon;
  eng::Ref<eng::UiImage> notifIcon;
  eng::Ref<eng::UiImage> ghostsIcon;
  eng::Ref<eng::UiImage> tapticIcon;
  static constexpr int kSwitches = 5;
  // Each switch row's ON or OFF and its backing, in the rows' order (sound, music,
  // reminders, ghosts, haptics): an icon alone said too little.
  eng::Ref<eng::UiText> switchStates[kSwitches];
  eng::Ref<eng::UiImage> switchRows[kSwitches];
  // Sound on/off, music on/off, notifications on/off, haptics on/off, ghosts on/off.
  std::array<std::string, 10> settingsIcons;

  // ---- bound to the panel's controls
  void OpenSettings();
  void CloseSettings();
  void SoundPressed();
  void MusicPressed();
  void NotifPressed();
  void TapticPressed();
  void GhostsPressed();
  void PrivacyPressed();
  void TermsPressed();

  void UpdateSettings();
  bool isOpen() const;

  void Awake() override;

 private:
  // The panel is up and the player state is there; otherwise logs why not.
  bool CanSwitch(const char* what) const;
  void OpenLink(const char* linkId);
  StatePersister* sp() const;
  SoundManager* sm() const;
};
