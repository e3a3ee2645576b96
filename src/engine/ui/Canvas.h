#pragma once
// A screen-space canvas: the root of a UI tree.
//
// Rules:
// - A root canvas (no canvas above it) drives its own object: its rect transform covers
//   the screen in canvas units, and its Transform sits at the screen centre scaled by the
//   scale factor, so world coordinates under it are screen pixels (origin bottom-left).
//   Keep root canvases at the top of the hierarchy.
// - The scale factor comes from a CanvasScaler on the same object, else it is 1.
// - Pointer events try canvases by sorting order, highest first; on a tie the canvas
//   enabled later is on top. A nested canvas is part of its parent's tree unless it
//   overrides sorting, then it is tried on its own with its own order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class CanvasScaler;

class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Only nested canvases use this.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit (the root canvas's).
  float scaleFactor();
  // The screen in canvas units.
  Vec2 size();
  // The root canvas's safe area in canvas units, centred on the screen (CanvasScaler).
  Vec2 safeSize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasScaler* ScalerOf(Canvas& root);

  Ref<CanvasScaler> scaler_;  // the root's, once found
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace eng
