#pragma once
// Scales a screen-space canvas so that layouts made for the reference resolution fit any
// screen. match 0 keeps the reference width, 1 the reference height, values between
// blend the two in log space, so a screen twice as wide and half as high at 0.5 keeps
// scale 1.
//
// Expand instead keeps the whole reference rect on any screen (the smaller of the two
// ratios), and gives the canvas a safe area: a centred rect no wider than the reference
// shape at the canvas's full height. Rects laid out against a canvas or a full-cover
// child of one (RectTransform) sit in the safe area, so a designed portrait layout keeps
// its shape in a landscape window; full-cover rects (dimmers, backgrounds) still cover
// the screen. On a screen of the reference shape both modes and the safe area agree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { MatchWidthOrHeight, Expand };

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0..1
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;

  // Screen pixels per canvas unit on a screen of this size (1 for an empty screen).
  float ScaleFactorFor(Vec2 screenPixels) const;
  // The safe area's size in canvas units on a canvas of this size (the whole canvas
  // unless the mode is Expand).
  Vec2 SafeAreaFor(Vec2 canvasUnits) const;
};

}  // namespace eng
