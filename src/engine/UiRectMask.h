#pragma once
// Clips its children to its rect (a scroll view's viewport): the parts outside are
// neither drawn nor hit by the pointer.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace eng {

class UiRectMask : public Component {
 public:
  bool Contains(Vec2 screen) const {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(screen);
  }
};

}  // namespace eng
