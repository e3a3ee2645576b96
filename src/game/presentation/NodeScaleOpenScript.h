#pragma once
// Pops its object open each time it is enabled: from openScale up to 1 with an overshoot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

class NodeScaleOpenScript : public eng::Component {
 public:
  eng::Vec3 openScale{0.9f, 0.9f, 0.9f};
  float openSpeed = 0.2f;

  void OnEnable() override;

 private:
  eng::TweenHandle _open;
};
