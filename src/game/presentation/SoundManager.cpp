/*
 * Sends the game's effects through the private Play gate and its music calls to the engine's audio
 * system. Awake keeps the object across scene loads and registers it with the Toolbox; Start
 * fetches the StatePersister from there. Until that reference is set, effects are dropped and
 * PlayMusic does nothing. Update counts down to the next roar.
 */
#include "game/presentation/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

void SoundManager::Awake() {
  gameObject().engine().DontDestroyOnLoad(&gameObject());
  if (Toolbox* tb = Toolbox::Instance()) tb->soundManager = this;
  RegisterOperation("PlayMusic", [this] { PlayMusic(); });
}

void SoundManager::Start() {
  if (Toolbox* tb = Toolbox::Instance()) _statePersister = tb->statePersister;
  // Delayed, so the music switch is read a second later, not now.
  if (playMusicOnStart) Invoke("PlayMusic", 1.0f);
}

void SoundManager::Update() {
  StatePersister* sp = _statePersister.Get();
  // Outside a run the countdown stands still and keeps its remaining time.
  if (!sp || sp->gameState != Constants::GameState::GameRunning) return;
  _timeToEvilSound -= gameObject().engine().time().deltaTime;
  // The countdown begins at 0, so unless SetTimeToEvilSound has set it, the first running frame
  // with time elapsed asks for a roar.
  if (_timeToEvilSound < 0) {
    PlayRoarSound();
    // Drawn even when Play stayed silent, so muting the sound changes neither the roar schedule
    // nor the number of random draws.
    _timeToEvilSound = gameObject().engine().random().Range(minTimeEvilSound, maxTimeEvilSound);
  }
}

// A blocked effect is dropped, not queued, so nothing catches up once an advertisement ends.
void SoundManager::Play(std::string_view node, float pitch) {
  if (advActive) return;
  StatePersister* sp = _statePersister.Get();
  if (!sp || !sp->SoundEnabled()) return;
  gameObject().engine().System<eng::Audio>().Play(node, pitch);
}

void SoundManager::PlayRoarSound() { Play(roarSoundNode); }
void SoundManager::PlayFootstepSound() { Play(footstepSoundNode); }
void SoundManager::PlayChangeDirSound() { Play(changeDirSoundNode); }
void SoundManager::PlayCharSound(int charIndex) {
  StatePersister* sp = _statePersister.Get();
  // Must come before the cast below, where a negative index would turn into a huge one.
  if (!sp || !sp->IsRosterIndex(charIndex)) {
    eng::Log::Warning("SM: no character sound for index " + std::to_string(charIndex));
    return;
  }
  Play(sp->chars[size_t(charIndex)].soundNode);
}
void SoundManager::PlayBounceSound() { Play(bounceSoundNode); }
void SoundManager::PlayButtonSound() { Play(buttonSoundNode); }
void SoundManager::PlaySkevSound() { Play(skevSoundNode); }
void SoundManager::PlayPopupSound() { Play(popupSoundNode); }
void SoundManager::PlaySliderSound() { Play(sliderSoundNode); }
void SoundManager::PlayLogoSound() { Play(logoSoundNode); }
void SoundManager::PlayCoinSound(float pitch) { Play(coinSoundNode, pitch); }
void SoundManager::PlayChestSound() { Play(chestSoundNode); }
void SoundManager::PlayScoresSound() { Play(scoresSoundNode); }
void SoundManager::PlayNewRecordSound() { Play(newRecordNode); }
void SoundManager::PlayVictorySound() { Play(victoryNode); }
void SoundManager::PlayDefeatSound() { Play(defeatNode); }
void SoundManager::PlayFinishSound() { Play(finishNode); }
void SoundManager::PlayReviveSound() { Play(reviveNode); }
void SoundManager::PlayCounterSound() { Play(counterNode); }
void SoundManager::PlaySoundNode(std::string_view node) { Play(node); }

// The switch is read only at this call; turning it off later does not by itself stop music that is
// playing.
void SoundManager::PlayMusic() {
  StatePersister* sp = _statePersister.Get();
  if (sp && sp->MusicEnabled()) gameObject().engine().System<eng::Audio>().PlayMusic(musicGroup);
}
// Stops all music, whereas pause and resume act on musicGroup alone. None of the three consults
// the music switch.
void SoundManager::StopMusic() { gameObject().engine().System<eng::Audio>().StopAllMusic(); }
void SoundManager::PauseMusic() { gameObject().engine().System<eng::Audio>().PauseMusic(musicGroup); }
void SoundManager::ResumeMusic() { gameObject().engine().System<eng::Audio>().ResumeMusic(musicGroup); }
