/*
 * Turns box and circle colliders into world-space shapes and tests two of them for overlap.
 * Enabling a collider registers it with the engine's Physics2D and disabling removes it. Both
 * kinds fill min and max, which ShapesOverlap uses to reject distant pairs before any exact test.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace eng {

void Collider2D::OnEnable() { gameObject().engine().System<Physics2D>().Register(this); }
void Collider2D::OnDisable() { gameObject().engine().System<Physics2D>().Unregister(this); }

WorldShape2D BoxCollider2D::ComputeWorldShape() const {
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  WorldShape2D s;
  s.kind = WorldShape2D::Kind::Box;
  s.center = t.TransformPoint(Vec3(offset)).xy();
  // The absolute value keeps min at or below max under mirroring: size 2 at scale -1.5 gives half
  // extent 1.5.
  s.halfExtents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  s.min = s.center - s.halfExtents;
  s.max = s.center + s.halfExtents;
  return s;
}

WorldShape2D CircleCollider2D::ComputeWorldShape() const {
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  WorldShape2D s;
  s.kind = WorldShape2D::Kind::Circle;
  s.center = t.TransformPoint(Vec3(offset)).xy();
  s.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  s.halfExtents = {s.radius, s.radius};
  s.min = s.center - s.halfExtents;
  s.max = s.center + s.halfExtents;
  return s;
}

namespace {

// Compares the radius with the distance to the box's nearest point, which is 0 for a centre
// inside. Box 0..1 on both axes, circle at (2, 2) with radius 1: the squared distance 2 exceeds 1,
// so they miss although their bounds touch.
bool BoxCircle(const WorldShape2D& box, const WorldShape2D& circle) {
  float nx = Clamp(circle.center.x, box.min.x, box.max.x);
  float ny = Clamp(circle.center.y, box.min.y, box.max.y);
  float dx = circle.center.x - nx, dy = circle.center.y - ny;
  return dx * dx + dy * dy <= circle.radius * circle.radius;
}

}  // namespace

bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
  using K = WorldShape2D::Kind;
  if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y) return false;
  // A box equals its bounds, so the test above already settled it.
  if (a.kind == K::Box && b.kind == K::Box) return true;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y;
    float r = a.radius + b.radius;
    return dx * dx + dy * dy <= r * r;
  }
  return a.kind == K::Box ? BoxCircle(a, b) : BoxCircle(b, a);
}

}  // namespace eng
