#pragma once
// Keeps a button's hit area at its rest size while a press squashes it (or the release
// springs past it), so a press near the edge still clicks and a held finger does not
// slide off a shrinking button. Draws nothing.
#include "engine/core/Math.h"
#include "engine/ui/UiGraphic.h"

class PressHitArea : public eng::UiGraphic {
 public:
  // The object's local scale when it is not pressed; recorded at creation.
  eng::Vec3 restScale = eng::Vec3::One();

  void Awake() override;
  bool Raycast(eng::Vec2 screen) const override;
};
