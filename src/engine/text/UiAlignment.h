#pragma once
// Where content sits inside a box: text in its label, children in a layout group.
#include "engine/core/Math.h"

namespace eng {

enum class UiAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// The alignment as a point of the unit box, y up: UpperLeft is (0, 1), LowerRight (1, 0).
constexpr Vec2 AlignmentPoint(UiAlignment a) {
  int i = int(a);
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace eng
