/*
 * Stores the fill amount, testing for NaN first because comparisons with NaN are false and may
 * slip through a clamp.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

namespace eng {

void UiImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace eng
