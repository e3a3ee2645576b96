#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
// Rules:
// - anchorMin / anchorMax pick points of the parent rect (0..1 per axis). Equal anchors
//   pin the object to one point; spread anchors stretch it with the parent.
// - size = (anchorMax - anchorMin) * parent size + sizeDelta.
// - The pivot (0..1 of the object's own rect) sits at the anchor reference point (the
//   anchor corners blended by the pivot) plus anchoredPosition.
// - The object's Transform carries the result: its local position is the pivot in the
//   parent's local space. Moving or tweening the Transform moves anchoredPosition with it;
//   its local scale and z rotation scale and turn the rect about the pivot, hit tests too.
// - Under a root canvas world coordinates are screen pixels, so the screen rect and hit
//   tests come from the world matrix; rect(), anchoredPosition and sizeDelta are in the
//   parent's local units (canvas units unless an ancestor is scaled).
// - Every getter brings the rect up to date with its ancestors first, so results never
//   depend on the order in which objects were built or resized.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);

  // Local rect, relative to the pivot.
  Rect rect();
  // The rect children lay out in, in the same local space: the rect itself, except on a
  // root canvas (its safe area) and on a full-cover rect under one (anchors 0..1, no
  // size delta: it covers what its parent covers, its children keep the safe area).
  Rect contentRect();
  Vec2 size() { Rect r = rect(); return {r.width, r.height}; }
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> worldCorners();
  // Axis-aligned bounds of the corners, in screen pixels and in canvas units.
  Rect screenRect();
  Rect canvasRect();
  Vec2 screenCenter() { return screenRect().Center(); }
  // False for a rect scaled to nothing.
  bool ContainsScreenPoint(Vec2 screen);

  // The parent's rect transform, nullptr at the top of a UI tree.
  RectTransform* parentRect();
  // The root canvas above (or on) this object, nullptr outside any canvas.
  Canvas* canvas();

  // Brings the rect and the Transform's local position up to date.
  void Refresh();

 private:
  void DriveAsCanvas(Canvas& canvas);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  Rect rect_;
  Rect contentRect_;
  Vec2 writtenLocal_;  // the local position Refresh last wrote; a difference means someone moved it
  const Transform* parentTransform_ = nullptr;
  Ref<RectTransform> parentRect_;
  Ref<Canvas> ownCanvas_;  // a canvas on this object, once found
};

}  // namespace eng
