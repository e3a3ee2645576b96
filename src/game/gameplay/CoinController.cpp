/*
 * Takes a coin through shown, caught and hidden, with _activeAndVisible deciding whether a contact
 * counts. Show arms it; a contact with a player tag goes through Catched, which disarms it, and
 * then raises OnCoinCatched for the listener to score. The flag is set without regard to the
 * animator, so collecting does not depend on the animation.
 */
#include "game/gameplay/CoinController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/SoundManager.h"

void CoinController::Awake() { _anim = gameObject().GetComponent<eng::Animator>(); }

// The coin may be shown on the frame its object is first switched on.
eng::Animator* CoinController::anim() {
  if (!_anim) _anim = gameObject().GetComponent<eng::Animator>();
  return _anim.Get();
}

void CoinController::Show() {
  if (eng::Animator* a = anim()) {
    // A hide or a catch queued earlier must not play after this show.
    a->ResetTrigger(Constants::kCoinDownAction);
    a->ResetTrigger(Constants::kCoinCatchedAction);
    a->SetBool(Constants::kCoinDoubleAction, doubleCoin);
    a->SetTrigger(Constants::kCoinUpAction);
  }
  _activeAndVisible = true;
}

void CoinController::Hide() {
  if (eng::Animator* a = anim()) a->SetTrigger(Constants::kCoinDownAction);
  _activeAndVisible = false;
}

void CoinController::Catched() {
  if (!_activeAndVisible) return;
  if (eng::Animator* a = anim()) a->SetTrigger(Constants::kCoinCatchedAction);
  _activeAndVisible = false;
  Toolbox* tb = Toolbox::Instance();
  if (SoundManager* sm = tb ? tb->soundManager.Get() : nullptr) sm->PlayCoinSound(1.0f);
}

void CoinController::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!_activeAndVisible) return;
  const eng::GameObject& obj = other.gameObject();
  if (!obj.CompareTag("Player") && !obj.CompareTag("ReplayPlayer")) return;
  // Disarmed before the event goes out, so a listener that shows this same coin again does not
  // have that undone afterwards.
  Catched();
  OnCoinCatched.Invoke(this, obj.tag());
}
