/*
 * Builds the bump from two half-length scale tweens sharing one handle, the first starting the
 * second when it completes. With the defaults it takes 0.15 s up to 1.1 times and 0.15 s back.
 */
#include "game/presentation/OneTimeScaler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tweens = eng::Tweens;

void OneTimeScaler::Awake() {
  // Recorded once, so a bump requested mid-bump does not take an enlarged scale as its base.
  _defScale = transform().localScale();
  RegisterOperation("ScaleUpNow", [this] { ScaleUpNow(); });
  RegisterOperation("ScaleDownNow", [this] { ScaleDownNow(); });
}

void OneTimeScaler::ScaleUpNow() {
  _scaleAction.Kill();
  _scaleAction = Tweens::Scale(transform(), _defScale * scaleMultiplier, scaleTime / 2)
                     .SetId(kScaleActionName)
                     .OnComplete([this] { ScaleDownNow(); });
}

void OneTimeScaler::ScaleDownNow() {
  _scaleAction.Kill();
  _scaleAction = Tweens::Scale(transform(), _defScale, scaleTime / 2).SetId(kScaleActionName);
}
