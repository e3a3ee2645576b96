/*
 * Chases the character by turning the vertical gap between the two into a speed every frame. Start
 * copies the character's moveSpeed once as the top speed. Update lets MoveSelf run only while
 * canMove is set and the shared game state is GameRunning. MoveSelf gets its speed from
 * GetCurrentSpeed, which shapes the gap with EaseUnclamped.
 */
#include "game/gameplay/BigRedGuyController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SteadyMath.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

namespace {

// The curve past its ends, so the speed keeps changing outside [min, max] distance.
// Curves without a natural extension are held at their ends.
float EaseUnclamped(eng::Ease ease, float t) {
  switch (ease) {
    case eng::Ease::Linear: return t;
    case eng::Ease::InSine: return 1 - eng::SteadyCos(t * eng::kPi / 2);
    case eng::Ease::OutSine: return eng::SteadySin(t * eng::kPi / 2);
    case eng::Ease::InOutSine: return -(eng::SteadyCos(eng::kPi * t) - 1) / 2;
    case eng::Ease::InQuad: return t * t;
    case eng::Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    default: return eng::EvaluateEase(ease, t);
  }
}

}  // namespace

void BigRedGuyController::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  RegisterOperation("Disappear", [this] { Disappear(); });
}

void BigRedGuyController::Start() {
  CharController* cc = _char ? _char->GetComponent<CharController>() : nullptr;
  if (cc)
    _maxSpeed = cc->moveSpeed;
  else
    eng::Log::Warning("BigRedGuy: no character to follow; standing still");
  _minSpeed = 0;
}

void BigRedGuyController::Update() {
  if (!_sp) {
    // Looked up again here in case the Toolbox had no persister yet in Awake; until one is found
    // the figure does not move.
    if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  }
  if (canMove && _sp && _sp->gameState == Constants::GameState::GameRunning) MoveSelf();
}

float BigRedGuyController::GetCurrentSpeed(float distance) const {
  float span = _maxDistance - _minDistance;
  // Equal distances would divide by zero below, so the curve becomes a single step at that
  // distance.
  if (span == 0) return distance >= _maxDistance ? _maxSpeed : _minSpeed;
  // With distances 10 and 6.1, OutSine and speeds 3 and 0: a gap of 8.05 gives t = 0.5 and a speed
  // of about 0.88, while a gap of 13.9 gives t = -1 and a speed of 6.
  float t = (_maxDistance - distance) / span;
  return _maxSpeed + (_minSpeed - _maxSpeed) * EaseUnclamped(_speedEase, t);
}

void BigRedGuyController::MoveSelf() {
  eng::GameObject* target = _char.Get();
  if (!target) return;
  float distance = target->transform().position().y - transform().position().y;
  float step = GetCurrentSpeed(distance) * gameObject().engine().time().deltaTime;
  // Along its own vertical axis.
  float a = transform().eulerAngles().z * eng::kDeg2Rad;
  transform().SetPosition(transform().position() + eng::Vec3{-eng::SteadySin(a) * step, eng::SteadyCos(a) * step, 0});
}

void BigRedGuyController::Disappear() {
  if (eng::GameObject* start = _startPosition.Get()) transform().SetPosition(start->transform().position());
}

void BigRedGuyController::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (eng::Animator* anim = _anim.Get()) anim->SetTrigger(kTouchTrigger);
}
