#pragma once
// An image: a sprite drawn into its rect, plain, nine-sliced or partly filled.
// The override sprite, when set, is drawn instead of the sprite (a button's pressed look,
// a locked tile).
#include <string>

#include "engine/render/ImageFill.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

class UiImage : public UiGraphic {
 public:
  using Type = ImageType;
  using FillMethod = eng::FillMethod;

  std::string sprite;
  std::string overrideSprite;
  bool preserveAspect = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The sprite to draw: the override when there is one.
  const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; not a number counts as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
