/*
 * Moves the content through its anchored position, driven by drags, by per-frame motion in
 * LateUpdate and by the normalized setters. Measure brings content and view into the space of the
 * content's parent, and edge corrections and normalized values are computed from that. Each path
 * ends in SetContentPosition, which drops disabled axes and raises onValueChanged. During a drag
 * LateUpdate derives a velocity from the content's movement, then spends it on inertia or the
 * spring after release.
 */
#include "engine/ui/UiScrollView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Bounds are rebuilt through transforms; differences below this are rounding.
constexpr float kEpsilon = 1e-3f;
// Velocity below this (units per second) counts as stopped.
constexpr float kStopSpeed = 1;

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content overshooting an edge by `overshoot` is let to follow the pointer:
// close to the overshoot at first, never more than the view size.
float RubberBand(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, an overshoot of 100 yields about 35 and one of 1000 about 85.
  float pulled = (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize;
  return overshoot < 0 ? -pulled : pulled;
}

// Critically damped spring from current to target; updates velocity.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(smoothTime, 1e-4f);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x). It stays between 0 and 1 for any positive step, so a long frame cannot
  // make the spring blow up.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // Both sides are true after rising past the target, and both false after falling to it or below.
  if ((target - current > 0) == (next > target)) {  // no overshoot past the target
    next = target;
    velocity = 0;
  }
  return next;
}

}  // namespace

RectTransform* UiScrollView::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

// Returns false, with the outputs untouched, when there is no content or no view rect.
bool UiScrollView::Measure(Bounds& view, Bounds& contentBounds) {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return false;
  Rect cr = c->rect();  // refreshes the content's ancestors too
  Affine2 toParent = c->transform().LocalMatrix();
  // Both ends start at a real corner, so the box does not take in the origin by accident. All four
  // corners are needed because the content may be rotated.
  Bounds b{toParent.Apply(Vec3{cr.x, cr.y, 0}).xy(), toParent.Apply(Vec3{cr.x, cr.y, 0}).xy()};
  auto grow = [](Bounds& bounds, Vec2 p) {
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  };
  grow(b, toParent.Apply(Vec3{cr.x + cr.width, cr.y + cr.height, 0}).xy());
  grow(b, toParent.Apply(Vec3{cr.x, cr.y + cr.height, 0}).xy());
  grow(b, toParent.Apply(Vec3{cr.x + cr.width, cr.y, 0}).xy());

  Transform* parent = c->transform().parent();
  // A direct child of the view already shares its space; otherwise the view's corners go through
  // world space into the parent's.
  if (parent == &v->transform()) {
    Rect vr = v->rect();
    view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  } else {
    Affine2 fromWorld = parent ? parent->WorldMatrix().Inverse() : Affine2{};
    std::array<Vec2, 4> corners = v->worldCorners();
    view = {fromWorld.Apply(corners[0]).xy(), fromWorld.Apply(corners[0]).xy()};
    for (Vec2 p : corners) grow(view, fromWorld.Apply(p).xy());
  }

  Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    // Content of 60 in a view of 100 grows by 40: all on the max side with pivot 0, 20 on each
    // side with pivot 0.5.
    float extra = (Axis(view.max, a) - Axis(view.min, a)) - (Axis(b.max, a) - Axis(b.min, a));
    if (extra > 0) {
      Axis(b.min, a) -= extra * Axis(pivot, a);
      Axis(b.max, a) += extra * (1 - Axis(pivot, a));
    }
  }
  contentBounds = b;
  return true;
}

Vec2 UiScrollView::OffsetFor(Vec2 delta) {
  Bounds view, c;
  if (!Measure(view, c)) return {};
  Vec2 offset;
  for (int a = 0; a < 2; ++a) {
    if (!AxisEnabled(a)) continue;
    float lo = Axis(c.min, a) + Axis(delta, a), hi = Axis(c.max, a) + Axis(delta, a);
    // Measure has made the content at least as large as the view, so at most one edge can show a
    // gap. With the view at 0..100 and content at 0..300, a delta of 20 gives an offset of -20.
    if (lo > Axis(view.min, a) + kEpsilon)
      Axis(offset, a) = Axis(view.min, a) - lo;
    else if (hi < Axis(view.max, a) - kEpsilon)
      Axis(offset, a) = Axis(view.max, a) - hi;
  }
  return offset;
}

// Uses the parent's space, which stays put while the content moves under the pointer. The content
// must be set; callers check that first.
Vec2 UiScrollView::PointerInContentSpace(Vec2 screen) {
  Transform* parent = content->transform().parent();
  return parent ? parent->InverseTransformPoint(Vec3{screen.x, screen.y, 0}).xy() : screen;
}

void UiScrollView::SetContentPosition(Vec2 position) {
  RectTransform* c = content.Get();
  Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  // Unchanged positions return early, so listeners hear only about real moves.
  if (position == current) return;
  c->SetAnchoredPosition(position);
  onValueChanged(normalizedPosition());
}

// With content at -50..250 and the view at 0..100, 200 units are hidden and 50 scrolled, giving
// 0.25. The result leaves 0..1 while the content is pulled past an edge.
float UiScrollView::NormalizedOn(int axis) {
  Bounds view, c;
  if (!Measure(view, c)) return 0;
  float hidden = (Axis(c.max, axis) - Axis(c.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
  float scrolled = Axis(view.min, axis) - Axis(c.min, axis);
  if (hidden <= kEpsilon) return scrolled > kEpsilon ? 1.0f : 0.0f;
  return scrolled / hidden;
}

void UiScrollView::SetNormalizedOn(int axis, float value) {
  Bounds view, c;
  if (!Measure(view, c)) return;
  float hidden = (Axis(c.max, axis) - Axis(c.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
  if (hidden <= kEpsilon) return;
  // The inverse of NormalizedOn: 0.25 of 200 hidden units puts the content's min 50 below the
  // view's. Applying only the difference makes this work for any pivot or anchors.
  float wantedMin = Axis(view.min, axis) - Clamp01(value) * hidden;
  Vec2 position = content->anchoredPosition();
  Axis(position, axis) += wantedMin - Axis(c.min, axis);
  SetContentPosition(position);
}

// The axes are set one after the other, so listeners may be called twice, the first time with only
// x moved.
void UiScrollView::SetNormalizedPosition(Vec2 v) {
  SetNormalizedOn(0, v.x);
  SetNormalizedOn(1, v.y);
}

void UiScrollView::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void UiScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!content) {
    Log::Warning("UiScrollView '" + name() + "' has no content; the drag moves nothing");
    return;
  }
  // Set only when there is content; otherwise the later drag and end calls return early and raise
  // no events.
  dragging_ = true;
  dragStartPointer_ = PointerInContentSpace(e.position);
  dragStartContent_ = content->anchoredPosition();
  onBeginDrag(e);
}

void UiScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vec2 current = content->anchoredPosition();
  // Computed from the start of the drag, not added up per event, so content held at an edge lines
  // up with the pointer again when it comes back.
  Vec2 target = dragStartContent_ + (PointerInContentSpace(e.position) - dragStartPointer_);
  if (!horizontal) target.x = current.x;
  if (!vertical) target.y = current.y;
  if (movementType != MovementType::Unrestricted) {
    Vec2 offset = OffsetFor(target - current);
    // The offset puts the target exactly on the edge; Elastic then gives part of the overshoot
    // back. Pulled 100 past the left edge of a 100 wide view, the offset is -100 and the content
    // ends about 35 past the edge.
    target += offset;
    if (movementType == MovementType::Elastic) {
      Bounds view, c;
      Measure(view, c);
      for (int a = 0; a < 2; ++a)
        if (Axis(offset, a) != 0)
          Axis(target, a) -= RubberBand(Axis(offset, a), Axis(view.max, a) - Axis(view.min, a));
    }
  }
  SetContentPosition(target);
  onDrag(e);
}

void UiScrollView::OnEndDrag(const PointerEventData& e) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag(e);
}

// Ends a running drag without raising onEndDrag.
void UiScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void UiScrollView::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = gameObject().engine().time().unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 position = c->anchoredPosition();
  if (dragging_) {
    if (inertia) {
      Vec2 moved = (position - previousPosition_) / dt;
      // Blends towards the latest speed to smooth out jitter: a frame of 0.02 s takes over a fifth
      // of it, one of 0.1 s or longer all of it.
      float t = std::min(dt * 10, 1.0f);
      velocity_ = velocity_ + (moved - velocity_) * t;
    }
  } else {
    Vec2 offset = OffsetFor({});
    if (offset != Vec2{} || velocity_ != Vec2{}) {
      for (int a = 0; a < 2; ++a) {
        float& v = Axis(velocity_, a);
        float& p = Axis(position, a);
        if (!AxisEnabled(a)) {
          // The spring is tested before inertia, so content outside the view returns even with
          // inertia off.
          v = 0;
        } else if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
          p = SpringTowards(p, p + Axis(offset, a), v, elasticity, dt);
          if (std::fabs(v) < kStopSpeed) v = 0;
        } else if (inertia) {
          // The power of dt makes the decay independent of frame rate: two frames of 0.5 s slow
          // the content as much as one of 1 s.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < kStopSpeed) v = 0;
          p += v * dt;
        } else {
          v = 0;
        }
      }
      // The content has not moved yet, so the planned step is passed as the delta to test.
      if (movementType == MovementType::Clamped) position += OffsetFor(position - c->anchoredPosition());
      SetContentPosition(position);
    }
  }
  // Recorded outside drags too, so the first frame of a drag does not measure its speed from an
  // old position.
  previousPosition_ = c->anchoredPosition();
}

}  // namespace eng
