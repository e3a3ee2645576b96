#pragma once
// A score in bitmap digits on the field: pulses when the score rises and can slide in and
// out with the ObjectAppear on its object.
//
// Rules:
// - Writing a greater score redraws with a pulse (when scaleWhileInc), an equal one
//   without; a lower one is stored and shown without a pulse.
// - Every pulse aims at the resting scale times scaleAmount, so rises in quick
//   succession make one continuing pulse, never a growing label.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/gameplay/ObjectAppear.h"
#include "game/presentation/BitmapText.h"

class ScoreController : public eng::Component {
 public:
  static constexpr const char* kScaleActionName = "ScaleUp";
  static constexpr float kScaleDownTime = 0.1f;

  bool scaleWhileInc = true;
  float scaleTime = 0.06f;
  float scaleAmount = 1.1f;

  int Score() const { return _score; }
  void SetScore(int score);

  void UpdateScore(bool withScale);
  void ResetScore();
  void Appear();
  void Disappear();
  void ScaleUp();
  void ScaleDown();

  eng::Vec3 defScale() const { return _defScale; }

  void Awake() override;
  void Start() override;

 private:
  eng::Ref<ObjectAppear> _objAppScript;
  eng::Ref<BitmapText> _bitmapTextScript;
  int _score = 0;
  eng::Vec3 _defScale = eng::Vec3::One();
  bool _started = false;
  // The running half of the pulse: stopped by handle, so another label's "ScaleUp" runs on.
  eng::TweenHandle _scaleAction;
};
