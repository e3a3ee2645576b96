/*
 * Toggles a small settings canvas and flips the stored sound and music settings from it. A switch
 * press changes StatePersister, saves, then redraws both icons from the stored values. The state
 * is looked up through Toolbox on every call, and without it a switch press changes nothing.
 */
#include "game/menus/ShopUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

static StatePersister* State() {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

void ShopUIManager::Awake() {
  RegisterOperation("SettingsButtonPressed", [this] { SettingsButtonPressed(); });
  RegisterOperation("SoundButtonPressed", [this] { SoundButtonPressed(); });
  RegisterOperation("MusicButtonPressed", [this] { MusicButtonPressed(); });
  RegisterOperation("BackButtonPressed", [this] { BackButtonPressed(); });
  // Sets the first sprites; if the player state is not there yet, they stay as they are until a
  // later refresh.
  UpdateSettingsButtonsSprites();
}

void ShopUIManager::SettingsButtonPressed() {
  if (eng::GameObject* canvas = settingsCanvas.Get()) {
    canvas->SetActive(!canvas->activeSelf());
    // Refreshing on each toggle picks up changes made to the same settings elsewhere while this
    // canvas was hidden.
    UpdateSettingsButtonsSprites();
  }
}

void ShopUIManager::SoundButtonPressed() {
  StatePersister* sp = State();
  if (!sp) return;
  sp->SetSoundEnabled(!sp->SoundEnabled());
  sp->SaveSettings();  // a switch the player flipped survives a crash
  UpdateSettingsButtonsSprites();
}

void ShopUIManager::MusicButtonPressed() {
  StatePersister* sp = State();
  if (!sp) return;
  sp->SetMusicEnabled(!sp->MusicEnabled());
  sp->SaveSettings();
  UpdateSettingsButtonsSprites();
}

void ShopUIManager::UpdateSettingsButtonsSprites() {
  StatePersister* sp = State();
  if (!sp) return;
  if (eng::UiImage* s = soundSettingsIcon.Get()) s->sprite = sp->SoundEnabled() ? soundEnabledIcon : soundDisabledIcon;
  if (eng::UiImage* m = musicSettingsIcon.Get()) m->sprite = sp->MusicEnabled() ? musicEnabledIcon : musicDisabledIcon;
}
