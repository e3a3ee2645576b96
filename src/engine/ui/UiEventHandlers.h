#pragma once
// What UI components implement to receive pointer events from the UIEventSystem.
// Each kind of event goes to the nearest active, enabled handler of that kind at or above
// the topmost graphic under the pointer, so a button inside a scroll view takes the
// press while the scroll view takes the drag.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
  Vec2 position;               // screen pixels, origin bottom-left
  Vec2 delta;                  // since the previous pointer event
  Vec2 pressPosition;          // where the current press began
  double pressTime = 0;        // real time of that press
  GameObject* hit = nullptr;   // topmost raycast target under the pointer, if any
  bool dragging = false;
};

// Enter / exit / down / up / click.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Down and up on the same handler with the pointer still over it, and no drag between.
  virtual void OnPointerClick(const PointerEventData&) {}
};

class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  // A press landed on this handler and may become a drag (e.g. stops inertia).
  virtual void OnInitializePotentialDrag(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace eng
