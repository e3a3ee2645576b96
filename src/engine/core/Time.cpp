/*
 * Moves the frame clocks forward together from one real duration.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

void Time::Advance(double realDt) {
  if (realDt < 0) realDt = 0;
  realtimeSinceStartup += realDt;
  // With the default cap and scale, a 2 second stall adds 2 to real time but 1/3 to the others.
  unscaledDeltaTime = float(std::min<double>(realDt, maximumDeltaTime));
  deltaTime = unscaledDeltaTime * std::max(0.0f, timeScale);
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  ++frameCount;
}

}  // namespace eng
