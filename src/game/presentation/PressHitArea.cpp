#include "game/presentation/PressHitArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void PressHitArea::Awake() { restScale = transform().localScale(); }

bool PressHitArea::Raycast(eng::Vec2 screen) const {
  eng::RectTransform* rt = rectTransform();
  if (!rt || restScale.x == 0 || restScale.y == 0) return false;
  eng::Affine2 m = transform().WorldMatrix();
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  // Scale is the innermost step of the object's matrix: rescaling the local point gives
  // where it would fall on the rect at rest.
  eng::Vec2 p = m.Inverse().Apply(eng::Vec3{screen.x, screen.y, 0}).xy();
  eng::Vec3 now = transform().localScale();
  p.x *= now.x / restScale.x;
  p.y *= now.y / restScale.y;
  return rt->rect().Contains(p);
}
