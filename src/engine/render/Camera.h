#pragma once
// An orthographic camera: its object's position is the view centre; orthographicSize is
// half the view height in world units; aspect follows the screen unless fixed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera final : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x1E88B8);
  bool isMain = true;

  // Width over height of the view: the screen's.
  float aspect() const;
  Vec2 viewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }
  // Screen pixels (origin bottom-left) to world, and back.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;

  // The scene's main camera, or nullptr.
  static Camera* main();
};

}  // namespace eng
