#include "engine/render/Camera.h"

#include <typeinfo>

#include "engine/core/Engine.h"

namespace eng {

float Camera::aspect() const {
  const ScreenInfo& s = gameObject().engine().screen();
  return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const ScreenInfo& s = gameObject().engine().screen();
  Vec2 view = viewSize();
  Vec3 c = transform().position();
  // On an 800 by 500 screen with orthographicSize 5 the view is 16 wide; pixel 600 gives 0.25, or
  // 4 units right of centre.
  float nx = s.width > 0 ? screen.x / float(s.width) - 0.5f : 0;
  float ny = s.height > 0 ? screen.y / float(s.height) - 0.5f : 0;
  return {c.x + nx * view.x, c.y + ny * view.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const ScreenInfo& s = gameObject().engine().screen();
  Vec2 view = viewSize();
  Vec3 c = transform().position();
  return {(world.x - c.x) / view.x * float(s.width) + float(s.width) / 2,
          (world.y - c.y) / view.y * float(s.height) + float(s.height) / 2};
}

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  // What FindObjectsOfType<Camera> finds, in its order, picked by exact type (Camera is
  // final): a dynamic_cast of every component was a third of a headless frame, asked
  // every frame by the tap hint.
  for (Component* c : e->FindObjectsOfType<Component>())
    if (typeid(*c) == typeid(Camera))
      if (auto* camera = static_cast<Camera*>(c); camera->isMain) return camera;
  return nullptr;
}

}  // namespace eng
