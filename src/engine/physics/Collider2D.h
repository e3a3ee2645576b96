#pragma once
// 2D trigger shapes. A collider takes part in overlap tests while it is enabled on an
// object active in the hierarchy: it registers with the engine's Physics2D in OnEnable
// and leaves in OnDisable, so disabled, inactive and destroyed colliders report nothing.
//
// Shapes live in world space: the centre is the object's transform applied to offset,
// sizes are scaled by the absolute lossy scale. Box rotation is ignored (boxes stay
// axis-aligned); a circle's radius scales by the larger of |x| and |y| scale.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Physics2D;

// A collider's world-space shape for one fixed step.
struct WorldShape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 center;
  Vec2 halfExtents;  // boxes
  float radius = 0;  // circles
  Vec2 min, max;     // bounding box of either kind
};

class Collider2D : public Component {
 public:
  Vec2 offset;
  // Only triggers are simulated; a pair reports when at least one side is a trigger.
  bool isTrigger = true;

  virtual WorldShape2D ComputeWorldShape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  size_t physicsSlot_ = 0;
  uint64_t registration_ = 0;  // 0 while not registered; new on every registration
  bool warnedBadShape_ = false;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};
  WorldShape2D ComputeWorldShape() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;
  WorldShape2D ComputeWorldShape() const override;
};

// Exact overlap of two world shapes; touching counts.
bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b);

}  // namespace eng
