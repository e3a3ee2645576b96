#pragma once
// Turns its object about the screen axis every frame: steadily, back and forth through
// an arc, or with a speed that follows a sine of the game time. Positive degrees turn
// counter-clockwise on screen.
#include "engine/core/Component.h"

class RotateInfinit : public eng::Component {
 public:
  bool rotateConterClockwize = false;
  float degreesSecond = 360;
  bool changeDirectionOverTime = false;
  bool useSinus = true;
  float period = 1;  // seconds of one swing, back and forth without useSinus

  void Start() override;
  void Update() override;

 private:
  void Rotate(float degrees);

  float _dir = -1;
  float _rotatingTime = 0;
};
