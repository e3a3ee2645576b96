/*
 * Drives a gate's animator with a Visible flag and a touch trigger chosen by gatesSide. Only a
 * collider tagged Player sets off the touch, and without an animator showing, hiding and touching
 * do nothing.
 */
#include "game/gameplay/GatesController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/Constants.h"

void GatesController::Awake() { _anim = gameObject().GetComponent<eng::Animator>(); }

void GatesController::Appear() {
  if (eng::Animator* anim = _anim.Get()) anim->SetBool("Visible", true);
}

void GatesController::Disappear() {
  if (eng::Animator* anim = _anim.Get()) anim->SetBool("Visible", false);
}

void GatesController::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  eng::Animator* anim = _anim.Get();
  if (!anim) return;
  anim->SetTrigger(gatesSide == GatesSide::Down ? Constants::kGatesTouchDownAction : Constants::kGatesTouchUpAction);
}
