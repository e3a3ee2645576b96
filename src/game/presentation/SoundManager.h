#pragma once
// The one place the game makes sound: one operation per game moment. Every effect
// passes one gate (sound switched on, no advertisement flagged); music follows the music
// switch. Also roars now and then while a run is on.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class StatePersister;

class SoundManager : public eng::Component {
 public:
  bool playMusicOnStart = true;
  float minTimeEvilSound = 7;
  float maxTimeEvilSound = 15;
  bool advActive = false;
  std::string roarSoundNode = "roar";
  std::string footstepSoundNode = "footstep";
  std::string changeDirSoundNode = "change_dir";
  std::string bounceSoundNode = "bounce";
  std::string buttonSoundNode = "button";
  std::string skevSoundNode = "splash";
  std::string popupSoundNode = "popup";
  std::string sliderSoundNode = "slider";
  std::string logoSoundNode = "logo";
  std::string coinSoundNode = "coin";
  std::string chestSoundNode = "chest";
  std::string scoresSoundNode = "scores";
  std::string newRecordNode = "new_record";
  std::string victoryNode = "victory";
  std::string defeatNode = "defeat";
  std::string finishNode = "finish";
  std::string reviveNode = "revive";
  std::string counterNode = "counter";
  std::string musicGroup = "music";

  void PlayRoarSound();
  void PlayFootstepSound();
  void PlayChangeDirSound();
  void PlayCharSound(int charIndex);
  void PlayBounceSound();
  void PlayButtonSound();
  void PlaySkevSound();
  void PlayPopupSound();
  void PlaySliderSound();
  void PlayLogoSound();
  void PlayCoinSound(float pitch);
  void PlayChestSound();
  void PlayScoresSound();
  void PlayNewRecordSound();
  void PlayVictorySound();
  void PlayDefeatSound();
  void PlayFinishSound();
  void PlayReviveSound();
  void PlayCounterSound();
  void PlaySoundNode(std::string_view node);

  void PlayMusic();
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void AdvStarted() { advActive = true; }
  void AdvEnded() { advActive = false; }

  float timeToEvilSound() const { return _timeToEvilSound; }
  // A replay starts its run from the recorded roar countdown.
  void SetTimeToEvilSound(float seconds) { _timeToEvilSound = seconds; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Play(std::string_view node, float pitch = 1);

  eng::Ref<StatePersister> _statePersister;
  float _timeToEvilSound = 0;
};
