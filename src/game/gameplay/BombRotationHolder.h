#pragma once
// Keeps its object upright whatever its parent does.
#include "engine/core/Component.h"

class BombRotationHolder : public eng::Component {
 public:
  // After the frame's tweens and animations have turned the parent.
  void LateUpdate() override;
};
