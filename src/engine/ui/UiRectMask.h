#pragma once
// Clips its children to its rect (a scroll view's viewport): the parts outside are
// neither drawn nor hit by the pointer.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UiRectMask : public Component {
 public:
  bool Contains(Vec2 screen) const {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(screen);
  }
};

}  // namespace eng
