#pragma once
// Shakes the main camera on request (the run's death, scene events). A shake asked for
// while one runs ends the first where it started, so the camera never drifts.
#include <string_view>

#include "engine/core/Component.h"

class ShakeCamera : public eng::Component {
 public:
  static constexpr std::string_view kShakeId = "ShakeCamera";

  float _duration = 0.2f;
  float _strength = 3;
  int _vibrato = 10;
  float _randomness = 90;

  void ShakeCameraNow();

  void Awake() override;
};
