#pragma once
// Sizes the orthographic camera so the view is exactly as tall as a reference sprite,
// whatever the screen's shape: the sides are cut or widened instead.
// Fits at start and again whenever the screen's size changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ScreenSizeWatch.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

class CameraResizer : public eng::Component {
 public:
  eng::Ref<eng::SpriteRenderer> refSizeSprite;

  void Resize();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Camera> _camera;
  ScreenSizeWatch _screen;
};
