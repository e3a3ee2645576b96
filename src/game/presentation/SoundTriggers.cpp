/*
 * Registers each trigger's play method as a named operation in Awake, so a call by name ends in
 * the SoundManager that the Toolbox holds. The manager is looked up again on each call, and
 * without a Toolbox or manager the request does nothing.
 */
#include "game/presentation/SoundTriggers.h"

#include "game/gameplay/Toolbox.h"
#include "game/presentation/SoundManager.h"

static SoundManager* Facade() {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

void PlayLogoSound::Awake() { RegisterOperation("PlaySoundNow", [this] { PlaySoundNow(); }); }
void PlayLogoSound::PlaySoundNow() {
  if (SoundManager* sm = Facade()) sm->PlayLogoSound();
}

void PlayScoresSound::Awake() { RegisterOperation("PlaySoundNow", [this] { PlaySoundNow(); }); }
void PlayScoresSound::PlaySoundNow() {
  if (SoundManager* sm = Facade()) sm->PlayScoresSound();
}

void PlaySound::Awake() { RegisterOperation("PlayNow", [this] { PlayNow(); }); }
void PlaySound::PlayNow() {
  if (SoundManager* sm = Facade()) sm->PlaySoundNode(_soundNode);
}
