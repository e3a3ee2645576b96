/*
 * Offers two particle effects as named operations, so either can be started by name; an effect
 * that is not assigned is skipped.
 */
#include "game/gameplay/BumperController.h"

void BumperController::Awake() {
  RegisterOperation("PlayLeftBounce", [this] { PlayLeftBounce(); });
  RegisterOperation("PlayRightBounce", [this] { PlayRightBounce(); });
}

void BumperController::PlayLeftBounce() {
  if (eng::ParticleSystem* p = _bounceLeft.Get()) p->Play();
}

void BumperController::PlayRightBounce() {
  if (eng::ParticleSystem* p = _bounceRight.Get()) p->Play();
}
