/*
 * Turns a screen size into a canvas scale and a canvas size into the area its layout may use, both
 * as pure calculations on the public settings.
 */
#include "engine/ui/CanvasScaler.h"

#include <cassert>
#include <algorithm>
#include <cmath>

namespace eng {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  assert(referenceResolution.x > 0 && referenceResolution.y > 0 && "reference resolution must be positive");
  // A minimised window reports an empty screen; keep the layout finite.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  if (scaleMode == ScaleMode::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  float match = Clamp01(matchWidthOrHeight);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // With match 0.5, a screen twice the reference width at the same height gives logs 1 and 0, so
  // the scale is 2^0.5, about 1.41.
  return std::exp2(Lerp(logW, logH, match));
}

}  // namespace eng

namespace eng {

Vec2 CanvasScaler::SafeAreaFor(Vec2 canvas) const {
  if (scaleMode != ScaleMode::Expand || !(referenceResolution.y > 0)) return canvas;
  float shape = referenceResolution.x / referenceResolution.y;
  // With a 1080 by 1920 reference, a canvas 3000 by 1920 gets a safe width of 1080.
  return {std::min(canvas.x, canvas.y * shape), canvas.y};
}

}  // namespace eng
