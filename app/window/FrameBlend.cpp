/*
 * Shows moving objects part of the way between their last two stepped poses. Remember must run
 * before a step, Apply before drawing, and Restore after drawing and before the next step, or the
 * simulation would go on from blended values.
 */
#include "window/FrameBlend.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace brinewick {
namespace {


// From 350 to 10 degrees the plain difference is -340, which becomes 20, so halfway is 360 and not
// 180. The result is not wrapped back into one turn.
float LerpAngle(float a, float b, float t) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return a + d * t;
}

}  // namespace

void FrameBlend::Remember(eng::Engine& engine) {
  before_.clear();
  engine.ForEachObject([this](eng::GameObject& obj) {
    // An object that is inactive now gets no pose, so if the step switches it on it is drawn where
    // it stands.
    if (!obj.activeInHierarchy() || obj.GetComponent<eng::RectTransform>()) return;
    const eng::Transform& t = obj.transform();
    before_.push_back({obj.Handle(), t.localPosition(), t.localEulerAngles(), t.localScale()});
  });
}

void FrameBlend::Apply(float alpha) {
  stepped_.clear();
  // At a full step the stepped pose is already the right one. The list was emptied first, so a
  // Restore after this changes nothing.
  if (alpha >= 1) return;
  if (alpha < 0) alpha = 0;
  for (const Pose& was : before_) {
    // The step may have destroyed the object, which is why a handle is kept and resolved again
    // here.
    auto* obj = dynamic_cast<eng::GameObject*>(eng::Object::Resolve(was.object));
    if (!obj) continue;
    eng::Transform& t = obj->transform();
    const Pose now{was.object, t.localPosition(), t.localEulerAngles(), t.localScale()};
    // Most objects stand still from step to step: setting them again would only mark
    // their world matrices stale.
    if (now.position == was.position && now.euler == was.euler && now.scale == was.scale) continue;
    const eng::Vec3 moved = now.position - was.position;
    // Only x and y count towards the distance; a large move in z alone is still blended.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > kTeleport) continue;
    stepped_.push_back(now);
    t.SetLocalPosition(eng::Lerp(was.position, now.position, alpha));
    t.SetLocalEulerAngles({LerpAngle(was.euler.x, now.euler.x, alpha), LerpAngle(was.euler.y, now.euler.y, alpha),
                           LerpAngle(was.euler.z, now.euler.z, alpha)});
    t.SetLocalScale(eng::Lerp(was.scale, now.scale, alpha));
  }
}

void FrameBlend::Restore() {
  for (const Pose& now : stepped_)
    if (auto* obj = dynamic_cast<eng::GameObject*>(eng::Object::Resolve(now.object))) {
      eng::Transform& t = obj->transform();
      t.SetLocalPosition(now.position);
      t.SetLocalEulerAngles(now.euler);
      t.SetLocalScale(now.scale);
    }
  stepped_.clear();
}

}  // namespace brinewick
