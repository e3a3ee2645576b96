#pragma once
// A shark swims in from the pool frame's sides whatever the window: a wide window, which
// shows water beyond the frame, sees it fade in there and out again on the other side
// instead of popping up. Drawing only: the alpha it sets decides nothing in a run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

class FrameEdgeFade : public eng::Component {
 public:
  float frameHalfWidth = 5.4f;  // inside it a shark is wholly seen
  float fadeWidth = 0.9f;       // beyond the frame, over which it goes from seen to unseen

  void LateUpdate() override;

 private:
  eng::Ref<eng::Camera> _camera;
  eng::Ref<eng::SpriteRenderer> _sprite;
  float _base = 1;     // the alpha others set (the fall's animation)
  float _applied = -1;  // the alpha this set last
};
