#pragma once
// The player's character: runs up and down one line of the pool; a tap or the gate it
// runs towards reverses it; a shark kills it. Carries the selected look (animator
// "CharNumber"), its action ("CharAction"), a shadow and a bubble trail.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/Constants.h"

class SoundManager;
class StatePersister;

class CharController : public eng::Component {
 public:
  static constexpr std::string_view kResetTrigger = "Reset";

  float moveSpeed = 3;
  float personalSoundFactor = 0.25f;
  int charPersonalSoundMaxCounter = 3;
  eng::Ref<eng::GameObject> shadow;
  eng::Ref<eng::ParticleSystem> bubbles;
  eng::Ref<eng::GameObject> startPosition;
  Constants::CharAction currentCharAction = Constants::CharAction::Idle;
  eng::Event<> OnCharDead;
  eng::Event<> OnTapTurn;  // a turn the player asked for, during a run
  bool firstStart = false;
  eng::Ref<eng::Animator> _anim;
  eng::Ref<eng::SpriteRenderer> _spr;

  // cause names the turn in the trace: "tap" or "gate".
  void ChangeDirection(std::string_view cause = "tap");
  void SwitchToCharAction(Constants::CharAction charAction);
  void SwitchToCharType(int charType);
  void ShowCharAtStart();
  void DieAndHideChar();
  void MoveCharacter();
  void PlayChangeDirectionSound();
  void PlayBounceSound();

  int movingDirection() const { return _movingDirection; }
  bool isDead() const { return _isDead; }
  Constants::CharAction lastCharAction() const { return _lastCharAction; }
  int charSoundCounter() const { return _charSoundCounter; }
  // A replay starts its run with the recorded count (it picks the turn's sound).
  void SetCharSoundCounter(int count) { _charSoundCounter = count; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnTriggerStay2D(eng::Collider2D& other) override;

 private:
  // Step 2 of a contact: the gate the character runs towards turns it.
  bool BounceOffGate(const eng::GameObject& other);
  SoundManager* soundManager();
  bool RunOrPause() const;

  eng::Vec3 _defLocalPos;
  eng::Ref<SoundManager> _sm;
  int _charSoundCounter = 1;
  eng::Ref<StatePersister> _sp;
  int _movingDirection = 1;
  Constants::CharAction _lastCharAction = Constants::CharAction::Idle;
  bool _isDead = false;
};
