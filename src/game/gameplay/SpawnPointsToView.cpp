/*
 * Remembers each point's starting x, then moves the points sideways whenever the camera's half
 * width changes.
 */
#include "game/gameplay/SpawnPointsToView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void SpawnPointsToView::Awake() {
  _builtX.clear();
  // An empty entry still stores a value, so both lists keep matching indices.
  for (auto& p : points) _builtX.push_back(p ? p->transform().localPosition().x : 0.0f);
}

// Looks each frame: a float compare, and a window can be resized at any moment.
void SpawnPointsToView::Update() {
  if (!_camera) _camera = eng::Camera::main();
  eng::Camera* cam = _camera.Get();
  if (!cam) return;
  float half = cam->viewSize().x / 2;
  if (!(half > 0) || !std::isfinite(half) || half == _placedFor) return;
  Place(half);
}

void SpawnPointsToView::Place(float halfWidth) {
  _placedFor = halfWidth;
  for (size_t i = 0; i < points.size() && i < _builtX.size(); ++i) {
    eng::GameObject* p = points[i].Get();
    if (!p) continue;
    float built = _builtX[i];
    // Built at -6 with margin 0.9: a half width of 8 gives 8.9, placed at -8.9; a half width of 4
    // leaves it at -6.
    float x = std::max(std::fabs(built), halfWidth + outsideMargin);
    eng::Vec3 local = p->transform().localPosition();
    p->transform().SetLocalPosition({built < 0 ? -x : x, local.y, local.z});
  }
}
