/*
 * Stores a score, writes it as digits to the BitmapText beside it and pulses the label in two
 * tweens, up and then back down. SetScore feeds UpdateScore, which may start ScaleUp, whose
 * completion starts ScaleDown. Both halves share one tween handle and one resting scale. Without a
 * BitmapText or ObjectAppear on the object, the calls that need it do nothing.
 */
#include "game/gameplay/ScoreController.h"

#include <string>

#include "engine/tween/Tweens.h"

namespace Tweens = eng::Tweens;

void ScoreController::Awake() {
  _objAppScript = gameObject().GetComponent<ObjectAppear>();
  _bitmapTextScript = gameObject().GetComponent<BitmapText>();
  RegisterOperation("ResetScore", [this] { ResetScore(); });
  RegisterOperation("Appear", [this] { Appear(); });
  RegisterOperation("Disappear", [this] { Disappear(); });
  RegisterOperation("ScaleUp", [this] { ScaleUp(); });
  RegisterOperation("ScaleDown", [this] { ScaleDown(); });
}

void ScoreController::Start() {
  _defScale = transform().localScale();
  _started = true;
}

void ScoreController::SetScore(int score) {
  // Compared before the store, because afterwards the two values are equal.
  bool rose = score > _score;
  _score = score;
  // A lower score (a reset) is shown as well, without a pulse.
  UpdateScore(rose && scaleWhileInc);
}

void ScoreController::UpdateScore(bool withScale) {
  if (BitmapText* text = _bitmapTextScript.Get()) text->SetText(std::to_string(_score));
  if (withScale) ScaleUp();
}

void ScoreController::ResetScore() { SetScore(0); }

void ScoreController::Appear() {
  if (ObjectAppear* appear = _objAppScript.Get()) appear->AnimateAppearNow();
}

void ScoreController::Disappear() {
  if (ObjectAppear* appear = _objAppScript.Get()) appear->AnimateDisappearNow();
}

void ScoreController::ScaleUp() {
  // Asked before the start step: the resting scale is the one it has now.
  if (!_started) _defScale = transform().localScale();
  // Stops either half of an earlier pulse, so two tweens never write the scale together.
  _scaleAction.Kill();
  // Built from the resting scale, not the current one: at rest 1 and amount 1.1, a rise arriving
  // at 1.05 still aims at 1.1, not 1.155.
  eng::Vec3 peak{_defScale.x * scaleAmount, _defScale.y * scaleAmount, transform().localScale().z};
  _scaleAction = Tweens::Scale(transform(), peak, scaleTime).SetId(kScaleActionName).OnComplete([this] {
    ScaleDown();
  });
}

void ScoreController::ScaleDown() {
  _scaleAction.Kill();
  eng::Vec3 rest{_defScale.x, _defScale.y, transform().localScale().z};
  _scaleAction = Tweens::Scale(transform(), rest, kScaleDownTime).SetId(kScaleActionName);
}
