#pragma once
// Scales a screen-space canvas so that layouts made for the reference resolution fit any
// screen. match 0 keeps the reference width, 1 the reference height, values between
// blend the two in log space, so a screen twice as wide and half as high at 0.5 keeps
// scale 1.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0..1

  // Screen pixels per canvas unit on a screen of this size (1 for an empty screen).
  float ScaleFactorFor(Vec2 screenPixels) const;
};

}  // namespace eng
