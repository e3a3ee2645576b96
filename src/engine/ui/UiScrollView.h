#pragma once
// A scroll view: content dragged about inside a viewport, with inertia.
//
// Rules:
// - content is a rect under the viewport (the viewport defaults to this object's rect).
//   Positions, bounds and velocity are in the content parent's units (per second).
// - A drag moves the content with the pointer on the enabled axes. Past an edge the
//   content follows on a rubber band (Elastic), stops (Clamped) or goes on (Unrestricted).
//   Content smaller than the view counts as filling it, grown about its pivot.
// - After release the content keeps the velocity of the drag, which decays by
//   decelerationRate per second (0.135 leaves 13.5 % after one second) and stops under
//   1 unit/s. Elastic content outside the view springs back in about `elasticity` seconds.
// - A press on the view stops any motion. Time is unscaled, so menus scroll while the
//   game is paused.
// - normalizedPosition: 0 shows the left / bottom end, 1 the right / top end.
// - onValueChanged is raised, with normalizedPosition, whenever the content moves.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class UiScrollView : public Component, public UiDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Event<Vec2> onValueChanged;
  Event<const PointerEventData&> onBeginDrag;
  Event<const PointerEventData&> onDrag;
  Event<const PointerEventData&> onEndDrag;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() { return {NormalizedOn(0), NormalizedOn(1)}; }
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() { return NormalizedOn(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
  float verticalNormalizedPosition() { return NormalizedOn(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  RectTransform* viewRect() const;
  bool Measure(Bounds& view, Bounds& contentBounds);
  // The move that brings content displaced by `delta` back to the view's edges (0 inside).
  Vec2 OffsetFor(Vec2 delta);
  Vec2 PointerInContentSpace(Vec2 screen);
  void SetContentPosition(Vec2 position);
  float NormalizedOn(int axis);
  void SetNormalizedOn(int axis, float value);
  bool AxisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

  Vec2 velocity_;
  Vec2 previousPosition_;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
  bool dragging_ = false;
};

}  // namespace eng
