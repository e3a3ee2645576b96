#pragma once
// Notices a change of the screen's size: two integer compares a frame, so every
// screen-fitting component can afford to look each frame.
#include "engine/core/Engine.h"

class ScreenSizeWatch {
 public:
  // True on the first look and whenever the size differs from the last look.
  bool Changed(eng::Engine& engine) {
    const eng::ScreenInfo& s = engine.screen();
    bool changed = !seen_ || s.width != width_ || s.height != height_;
    seen_ = true;
    width_ = s.width;
    height_ = s.height;
    return changed;
  }

 private:
  bool seen_ = false;
  int width_ = 0;
  int height_ = 0;
};
