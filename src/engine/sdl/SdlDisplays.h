#pragma once
// The desktop the window lives on, in window points: the displays' usable areas (less
// task bars and docks) and the frame a window manager draws around a window.
#include <vector>

namespace eng::sdl {

struct PointRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Each display that reports a usable area, in SDL's display order; needs video running.
std::vector<PointRect> UsableDisplayAreas();

}  // namespace eng::sdl
