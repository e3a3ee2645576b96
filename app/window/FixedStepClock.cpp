#include "window/FixedStepClock.h"

namespace brinewick {

int FixedStepClock::Advance(double realSeconds) {
  if (realSeconds > 0) carry_ += realSeconds;
  int steps = 0;
  while (carry_ >= kStep && steps < kMaxStepsPerFrame) {
    carry_ -= kStep;
    ++steps;
  }
  if (carry_ >= kStep) carry_ = 0;  // behind by more than a frame's worth: let it go
  return steps;
}

}  // namespace brinewick
