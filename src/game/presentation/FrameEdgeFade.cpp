#include "game/presentation/FrameEdgeFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void FrameEdgeFade::LateUpdate() {
  if (!_sprite) _sprite = gameObject().GetComponent<eng::SpriteRenderer>();
  if (!_camera) _camera = eng::Camera::main();
  eng::SpriteRenderer* sprite = _sprite.Get();
  eng::Camera* cam = _camera.Get();
  if (!sprite || !cam) return;
  eng::Color c = sprite->color();
  if (c.a != _applied) _base = c.a;  // someone else set it since
  float fade = 1;
  // A portrait window ends at the frame: nothing beyond it shows, so nothing fades.
  if (cam->viewSize().x / 2 > frameHalfWidth + 0.01f && fadeWidth > 0) {
    const float beyond = std::fabs(transform().position().x) - frameHalfWidth;
    fade = std::clamp(1 - beyond / fadeWidth, 0.0f, 1.0f);
  }
  c.a = _base * fade;
  _applied = c.a;
  sprite->SetColor(c);
}
