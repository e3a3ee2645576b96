#include "game/gameplay/CameraResizer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/ScreenAspect.h"

void CameraResizer::Awake() {
  _camera = gameObject().GetComponent<eng::Camera>();
  RegisterOperation("Resize", [this] { Resize(); });
}

void CameraResizer::Start() {
  _screen.Changed(gameObject().engine());
  Resize();
}

void CameraResizer::Update() {
  if (_screen.Changed(gameObject().engine())) Resize();
}

void CameraResizer::Resize() {
  eng::Camera* cam = _camera.Get();
  eng::SpriteRenderer* ref = refSizeSprite.Get();
  if (!cam || !ref || ref->sprite.empty()) return;
  eng::Vec3 scale = ref->transform().lossyScale();
  float width = ref->size.x * std::fabs(scale.x);
  float height = ref->size.y * std::fabs(scale.y);
  if (!(width > 0) || !(height > 0)) {
    eng::Log::Warning("CameraResizer: the reference sprite has no area; keeping the camera's size");
    return;
  }
  std::optional<float> aspect = screen_fit::Aspect(cam, gameObject().engine(), "CameraResizer");
  if (!aspect) return;
  // The view is always as tall as the frame: the gates, the coins and the score stay in
  // view at the largest scale that fits. A screen narrower than the frame cuts the sides
  // (as on tall phones), a wider one shows more pool at the sides.
  cam->orthographicSize = height / 2;
}
