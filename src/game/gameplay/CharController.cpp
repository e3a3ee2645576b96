/*
 * Moves the character along its own axis while the shared state is GameRunning, with
 * _movingDirection (1 or -1) as the sign of each step. Taps and gate contacts both end in
 * ChangeDirection, which flips that sign and then updates sound and animation. A shark contact
 * only raises OnCharDead; hiding the character is left to DieAndHideChar. ShowCharAtStart undoes
 * that for the next run and needs the position that Start has stored.
 */
#include "game/gameplay/CharController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/core/SteadyMath.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

using CharAction = Constants::CharAction;
using GameState = Constants::GameState;

void CharController::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  RegisterOperation("PlayBounceSound", [this] { PlayBounceSound(); });
}

void CharController::Start() {
  if (eng::GameObject* start = startPosition.Get()) transform().SetPosition(start->transform().position());
  // Read after the move to startPosition, because ShowCharAtStart puts the character back here for
  // every run.
  _defLocalPos = transform().localPosition();
  soundManager();
  _charSoundCounter = 1;
}

SoundManager* CharController::soundManager() {
  if (!_sm)
    if (Toolbox* tb = Toolbox::Instance()) _sm = tb->soundManager;
  return _sm.Get();
}

bool CharController::RunOrPause() const {
  StatePersister* sp = _sp.Get();
  return sp && (sp->gameState == GameState::GameRunning || sp->gameState == GameState::GamePaused);
}

void CharController::Update() {
  StatePersister* sp = _sp.Get();
  // If firstStart is set, the first Update skips its movement; the flag is cleared below whatever
  // the state is.
  if (sp && sp->gameState == GameState::GameRunning && !firstStart) MoveCharacter();
  firstStart = false;
}

void CharController::MoveCharacter() {
  // Along the character's own vertical axis, whatever way the field is turned.
  float angle = transform().eulerAngles().z * eng::kDeg2Rad;
  eng::Vec3 up{-eng::SteadySin(angle), eng::SteadyCos(angle), 0};
  float step = moveSpeed * gameObject().engine().time().deltaTime * float(_movingDirection);
  transform().SetPosition(transform().position() + up * step);
}

void CharController::ChangeDirection(std::string_view cause) {
  // The direction flips and is traced in any state; the event, sound and animation below need a
  // running or paused game.
  _movingDirection = -_movingDirection;
  eng::Trace::Emit("turn").Add("dir", _movingDirection).Add("cause", cause);
  if (!RunOrPause()) return;
  if (cause == "tap") OnTapTurn.Invoke();
  PlayChangeDirectionSound();
  SwitchToCharAction(_movingDirection > 0 ? CharAction::RunUp : CharAction::RunDown);
}

void CharController::PlayChangeDirectionSound() {
  _charSoundCounter = eng::SaturatingAdd(_charSoundCounter, 1);
  // Drawn on every turn that gets here, before the counter or the sound manager is looked at, so
  // neither changes how many numbers the shared generator hands out.
  int r = gameObject().engine().random().Range(0, 100);
  SoundManager* sm = soundManager();
  // With a factor of 0.25, r must be below 25. With a limit of 3, the count goes from 1 to 2 on
  // the first turn and 3 on the second, so the second turn after a personal sound is the earliest
  // that can play another. A failed draw leaves the count growing, and later turns stay eligible.
  if (personalSoundFactor * 100 > float(r) && _charSoundCounter >= charPersonalSoundMaxCounter) {
    if (sm && _sp) sm->PlayCharSound(_sp->currentCharType);
    _charSoundCounter = 1;
  } else if (sm) {
    sm->PlayChangeDirSound();
  }
}

void CharController::PlayBounceSound() {
  if (SoundManager* sm = soundManager()) sm->PlayBounceSound();
}

void CharController::SwitchToCharAction(CharAction charAction) {
  currentCharAction = charAction;
  if (eng::Animator* anim = _anim.Get()) anim->SetInteger(Constants::kCharAction, int(charAction));
  eng::ParticleSystem* trail = bubbles.Get();
  if (!trail) return;
  if (charAction == CharAction::Idle)
    trail->Stop();
  else if (!trail->isPlaying())
    trail->Play();  // a running trail is not restarted
}

void CharController::SwitchToCharType(int charType) {
  if (eng::Animator* anim = _anim.Get()) anim->SetInteger(Constants::kCharNumber, charType);
}

void CharController::ShowCharAtStart() {
  _isDead = false;
  if (eng::SpriteRenderer* spr = _spr.Get()) spr->SetEnabled(true);
  if (eng::GameObject* s = shadow.Get()) s->SetActive(true);
  transform().SetLocalPosition(_defLocalPos);
  _movingDirection = 1;
  SwitchToCharAction(CharAction::Idle);
  if (eng::Animator* anim = _anim.Get()) anim->SetTrigger(kResetTrigger);
  if (SoundManager* sm = soundManager()) sm->PlayReviveSound();
}

void CharController::DieAndHideChar() {
  _isDead = true;
  if (eng::SpriteRenderer* spr = _spr.Get()) spr->SetEnabled(false);
  if (eng::GameObject* s = shadow.Get()) s->SetActive(false);
  if (eng::ParticleSystem* trail = bubbles.Get()) trail->Stop();
  // Must come before SwitchToCharAction, which overwrites currentCharAction with Idle.
  _lastCharAction = currentCharAction;
  SwitchToCharAction(CharAction::Idle);
}

bool CharController::BounceOffGate(const eng::GameObject& other) {
  // The direction test makes a contact turn the character once: after the flip it is heading away,
  // so further calls for the same gate return false until it heads there again.
  bool towardsUpper = other.CompareTag("GatesUp") && _movingDirection > 0;
  bool towardsLower = other.CompareTag("GatesDown") && _movingDirection < 0;
  if (!towardsUpper && !towardsLower) return false;
  ChangeDirection("gate");
  PlayBounceSound();
  return true;
}

void CharController::OnTriggerEnter2D(eng::Collider2D& other) {
  // Set by DieAndHideChar; from then on a further shark contact does not raise OnCharDead again.
  if (_isDead) return;
  const eng::GameObject& obj = other.gameObject();
  if (BounceOffGate(obj)) return;
  if (obj.CompareTag(Constants::kCoinTag)) return;  // the coin reacts by itself
  if (obj.CompareTag(Constants::kSharkTag)) OnCharDead.Invoke();
}

// Covers a tap that turns the character back towards a gate it still overlaps: no new enter event
// comes then, but this one turns it away again.
void CharController::OnTriggerStay2D(eng::Collider2D& other) { BounceOffGate(other.gameObject()); }
