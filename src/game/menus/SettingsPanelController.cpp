/*
 * Runs the settings panel: opening and closing it, its five switches and its two links. A switch
 * press passes CanSwitch, flips the flag in the StatePersister, has it saved and calls
 * UpdateSettings, which redraws every row from the stored flags, so the panel holds no copy of
 * them. The persister and the sound manager are looked up through the Toolbox at each use, and
 * either may be absent.
 */
#include "game/menus/SettingsPanelController.h"

#include "engine/core/Trace.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {

// These values index settingsIcons, so its sprites must stand in this order: ten entries, each
// switch's on icon at an even index and its off icon right after it. Haptics, for instance, uses 6
// and 7.
enum IconIndex {
  kSoundOn = 0, kSoundOff, kMusicOn, kMusicOff, kNotifOn, kNotifOff, kTapticOn, kTapticOff, kGhostsOn, kGhostsOff
};

void ShowIcon(const eng::Ref<eng::UiImage>& icon, const std::string& sprite) {
  if (eng::UiImage* image = icon.Get()) image->sprite = sprite;
}

const eng::Color kOnColor = eng::Color::Hex(0xA6F08A);
const eng::Color kOffColor = eng::Color::Hex(0xC3CBD6);

// The text and the row are independent: a scene that leaves one unset still gets the other
// updated.
void ShowState(const eng::Ref<eng::UiText>& state, const eng::Ref<eng::UiImage>& row, bool on) {
  if (eng::UiText* text = state.Get()) {
    text->SetText(on ? "ON" : "OFF");
    text->SetColor(on ? kOnColor : kOffColor);
  }
  if (eng::UiImage* image = row.Get()) image->SetColor(on ? eng::Color::White() : eng::Color{0.6f, 0.62f, 0.68f, 1});
}

}  // namespace

StatePersister* SettingsPanelController::sp() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

SoundManager* SettingsPanelController::sm() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

void SettingsPanelController::Awake() {
  RegisterOperation("OpenSettings", [this] { OpenSettings(); });
  RegisterOperation("CloseSettings", [this] { CloseSettings(); });
  RegisterOperation("SoundPressed", [this] { SoundPressed(); });
  RegisterOperation("MusicPressed", [this] { MusicPressed(); });
  RegisterOperation("NotifPressed", [this] { NotifPressed(); });
  RegisterOperation("TapticPressed", [this] { TapticPressed(); });
  RegisterOperation("GhostsPressed", [this] { GhostsPressed(); });
  RegisterOperation("PrivacyPressed", [this] { PrivacyPressed(); });
  RegisterOperation("TermsPressed", [this] { TermsPressed(); });
}

bool SettingsPanelController::isOpen() const {
  eng::GameObject* panel = _settingsPopupNode.Get();
  // Stricter than the activeSelf tests in OpenSettings and CloseSettings: a panel switched on
  // under an inactive parent doesn't count as open here, so its switches and links ignore presses.
  return panel && panel->activeInHierarchy();
}

void SettingsPanelController::OpenSettings() {
  eng::GameObject* panel = _settingsPopupNode.Get();
  if (!panel) return;
  // The menu is still sliding out just after play: the panel has no place over a run.
  if (StatePersister* s = sp(); s && s->gameState == Constants::GameState::GameRunning) {
    MyDebug::Log("UI: Settings pressed during a run, ignored");
    return;
  }
  // A second open only refreshes the rows; the popup sound and the trace event belong to a real
  // change from closed to open.
  if (panel->activeSelf()) {
    MyDebug::Log("UI: Settings already open");
    UpdateSettings();
    return;
  }
  if (SoundManager* sound = sm()) sound->PlayPopupSound();
  panel->SetActive(true);
  UpdateSettings();
  eng::Trace::Emit("panel-open").Add("name", "settings");
}

void SettingsPanelController::CloseSettings() {
  eng::GameObject* panel = _settingsPopupNode.Get();
  if (!panel || !panel->activeSelf()) {
    MyDebug::Log("UI: Settings are not open");
    return;
  }
  panel->SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "settings");
}

// The gate of every switch handler. True also means that sp() is not null, which is why the
// handlers use the persister without testing it again; a handler that skips this call would need
// its own test.
bool SettingsPanelController::CanSwitch(const char* what) const {
  if (!isOpen()) {
    MyDebug::Log(std::string("UI: ") + what + " switch pressed while the settings are closed, ignored");
    return false;
  }
  return sp() != nullptr;
}

void SettingsPanelController::SoundPressed() {
  if (!CanSwitch("Sound")) return;
  StatePersister* s = sp();
  s->SetSoundEnabled(!s->SoundEnabled());
  s->SaveSettings();
  UpdateSettings();
}

void SettingsPanelController::MusicPressed() {
  if (!CanSwitch("Music")) return;
  StatePersister* s = sp();
  s->SetMusicEnabled(!s->MusicEnabled());
  s->SaveSettings();
  UpdateSettings();
  // Comes after the flag was flipped, so MusicEnabled() gives the new choice: switching from off
  // to on reads true here and starts the music. The setting is already saved, so a missing sound
  // manager only means that nothing is played or stopped now.
  if (SoundManager* sound = sm()) {
    if (s->MusicEnabled())
      sound->PlayMusic();
    else
      sound->StopMusic();
  }
}

void SettingsPanelController::NotifPressed() {
  if (!CanSwitch("Notifications")) return;
  StatePersister* s = sp();
  s->SetNotificationsEnabledByUser(!s->NotificationsEnabledByUser());  // saves by itself
  UpdateSettings();
}

void SettingsPanelController::TapticPressed() {
  StartUIController* ui = _uiController.Get();
  // Only a controller that reports no haptics blocks the press; without a controller the switch
  // works like the others. Tested before CanSwitch, so on such a device this is the message logged
  // even when the panel is closed.
  if (ui && !ui->tapticSupported) {
    MyDebug::Log("UI: Haptics switch pressed on a device without haptics, ignored");
    return;
  }
  if (!CanSwitch("Haptics")) return;
  StatePersister* s = sp();
  s->SetTapticEnabled(!s->TapticEnabled());
  s->SaveSettings();
  UpdateSettings();
}

void SettingsPanelController::GhostsPressed() {
  if (!CanSwitch("Ghosts")) return;
  StatePersister* s = sp();
  s->SetGhostsEnabled(!s->GhostsEnabled());
  s->SaveSettings();
  UpdateSettings();
}

void SettingsPanelController::UpdateSettings() {
  StatePersister* s = sp();
  // Without a persister the rows keep whatever they showed last.
  if (!s) return;
  ShowIcon(soundIcon, settingsIcons[s->SoundEnabled() ? kSoundOn : kSoundOff]);
  ShowIcon(musicIcon, settingsIcons[s->MusicEnabled() ? kMusicOn : kMusicOff]);
  ShowIcon(notifIcon, settingsIcons[s->NotificationsEnabledByUser() ? kNotifOn : kNotifOff]);
  ShowIcon(tapticIcon, settingsIcons[s->TapticEnabled() ? kTapticOn : kTapticOff]);
  ShowIcon(ghostsIcon, settingsIcons[s->GhostsEnabled() ? kGhostsOn : kGhostsOff]);
  // The order of the rows in switchStates and switchRows, which differs from IconIndex: ghosts
  // come fourth and haptics fifth here, while the icons have haptics before ghosts. A new switch
  // needs its place in both orders, and kSwitches must match this list.
  const bool on[kSwitches] = {s->SoundEnabled(), s->MusicEnabled(), s->NotificationsEnabledByUser(),
                              s->GhostsEnabled(), s->TapticEnabled()};
  for (int i = 0; i < kSwitches; ++i) ShowState(switchStates[i], switchRows[i], on[i]);
}

void SettingsPanelController::PrivacyPressed() { OpenLink("policy"); }
void SettingsPanelController::TermsPressed() { OpenLink("terms"); }

// Through the game manager's link handler, the one place that maps link ids to pages.
void SettingsPanelController::OpenLink(const char* linkId) {
  // Tested here rather than in CanSwitch because a link needs no persister, only the open panel
  // and the game manager.
  if (!isOpen()) {
    MyDebug::Log(std::string("UI: Link '") + linkId + "' pressed while the settings are closed, ignored");
    return;
  }
  if (MainGameManager* gm = _mainGameManager.Get())
    gm->OnLinkSelection(linkId, "", 0);
  else
    MyDebug::Log("UI: No game manager to open the link");
}
