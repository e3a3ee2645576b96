#include "engine/ui/CanvasScaler.h"

#include <cassert>
#include <cmath>

namespace eng {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  assert(referenceResolution.x > 0 && referenceResolution.y > 0 && "reference resolution must be positive");
  // A minimised window reports an empty screen; keep the layout finite.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  float match = Clamp01(matchWidthOrHeight);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, match));
}

}  // namespace eng
