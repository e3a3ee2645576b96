#pragma once
// Frame time. deltaTime is scaled by timeScale and capped at maximumDeltaTime;
// realtimeSinceStartup ignores both.
#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;          // scaled time since start
  double unscaledTime = 0;  // unscaled, capped per frame
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;

  // Advances the clocks by one frame of real duration realDt.
  void Advance(double realDt);
};

}  // namespace eng
