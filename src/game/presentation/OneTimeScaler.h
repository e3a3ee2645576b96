#pragma once
// On request, bumps its object up and back down once; a new bump during one restarts it
// from the current scale, always aiming at the recorded scale times the multiplier.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

class OneTimeScaler : public eng::Component {
 public:
  static constexpr const char* kScaleActionName = "ScaleAction";

  float scaleTime = 0.3f;  // the whole bump
  float scaleMultiplier = 1.1f;

  void ScaleUpNow();
  void ScaleDownNow();

  eng::Vec3 defScale() const { return _defScale; }

  void Awake() override;

 private:
  eng::Vec3 _defScale = eng::Vec3::One();
  // The running half of the bump; killed by handle so other objects' bumps of the same
  // name carry on.
  eng::TweenHandle _scaleAction;
};
