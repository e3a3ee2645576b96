#pragma once
// Scales a sprite to the main camera's view (by default 10 % over it, so no edge shows).
// Resizes at start when resizeOnStart, and again whenever the view's size changes
// once it has been fitted.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

class ResizerForCamera : public eng::Component {
 public:
  enum class ResizeType : int32_t { OnlyX = 0, OnlyY = 1, BothXY = 2, SaveAspect = 3 };

  ResizeType resizeType = ResizeType::OnlyX;
  float resizeFactor = 1.1f;
  bool resizeOnStart = true;

  void Resize();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Camera* MainCamera();

  eng::Ref<eng::SpriteRenderer> _spr;
  eng::Ref<eng::Camera> _camera;
  bool _fitted = false;
  eng::Vec2 _fittedView;  // the view size of the last fit
};
