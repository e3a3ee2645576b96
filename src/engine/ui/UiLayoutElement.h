#pragma once
// Size wishes of a UI object for the layout group above it. A negative value means
// "not set": the group falls back to the object's current size.
#include "engine/core/Component.h"

namespace eng {

class UiLayoutElement : public Component {
 public:
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  bool ignoreLayout = false;
};

}  // namespace eng
