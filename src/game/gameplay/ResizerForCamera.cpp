/*
 * Sets the sprite's local scale from the ratio of the camera's view size to the sprite's own size.
 * Resize remembers the view it handled, and LateUpdate compares against it to decide when to call
 * Resize again.
 */
#include "game/gameplay/ResizerForCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/ScreenAspect.h"

void ResizerForCamera::Awake() {
  _spr = gameObject().GetComponent<eng::SpriteRenderer>();
  RegisterOperation("Resize", [this] { Resize(); });
}

void ResizerForCamera::Start() {
  if (resizeOnStart) Resize();
}

// Looks after the camera's own fit (Update), so a new screen is followed in the same frame.
void ResizerForCamera::LateUpdate() {
  if (!_fitted) return;
  eng::Camera* cam = MainCamera();
  if (cam && !(cam->viewSize() == _fittedView)) Resize();
}

eng::Camera* ResizerForCamera::MainCamera() {
  if (!_camera) _camera = eng::Camera::main();
  return _camera.Get();
}

void ResizerForCamera::Resize() {
  eng::SpriteRenderer* spr = _spr.Get();
  eng::Camera* cam = MainCamera();
  if (!spr || !cam) return;
  _fitted = true;
  // Remembered before the checks below, so a sprite with no area is warned about once per view
  // size and not every frame.
  _fittedView = cam->viewSize();
  if (!(spr->size.x > 0) || !(spr->size.y > 0)) {
    eng::Log::Warning("ResizerForCamera: sprite '" + spr->sprite + "' has no area; not resized");
    return;
  }
  if (!screen_fit::Aspect(cam, gameObject().engine(), "ResizerForCamera")) return;
  float xFactor = _fittedView.x / spr->size.x;
  float yFactor = _fittedView.y / spr->size.y;
  eng::Vec3 s = transform().localScale();
  switch (resizeType) {
    case ResizeType::OnlyX: s.x = xFactor * resizeFactor; break;
    case ResizeType::OnlyY: s.y = yFactor * resizeFactor; break;
    case ResizeType::BothXY:
      s.x = xFactor * resizeFactor;
      s.y = yFactor * resizeFactor;
      break;
    // The larger ratio is the one that covers both axes: a 10 x 20 view and a 5 x 4 sprite give 2
    // and 5, so both scales become 5 * 1.1 = 5.5.
    case ResizeType::SaveAspect: s.x = s.y = std::max(xFactor, yFactor) * resizeFactor; break;
  }
  transform().SetLocalScale(s);
}
