#pragma once
// Keeps an image tinted as another image is, times a shade of its own: the bubbles of a
// backdrop fade in and out with it and take its colour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class UiImage;
}

class TintFollower : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<eng::UiImage> _source;
  eng::Color _shade = eng::Color::White();  // multiplies the source's colour, alpha included

  void LateUpdate() override;
};
