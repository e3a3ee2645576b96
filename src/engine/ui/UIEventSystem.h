#pragma once
// Routes the primary pointer to the UI (frame step 1).
//
// Rules:
// - Each pointer event hits the topmost raycast target under it: canvases by sorting
//   order, highest first; inside a canvas the graphic drawn last (later sibling, deeper
//   child) on an active object. Parts outside a UiRectMask are not hit. Key and gamepad
//   taps hit no UI.
// - Enter / exit / down / up / click go to the nearest UiPointerHandler at or above the
//   hit; drags to the nearest UiDragHandler. Only active, enabled handlers get events.
// - A click is down and up on the same handler with the pointer over it at the up.
// - A press that travels dragThreshold pixels turns into a drag when a drag handler is
//   under it: the pressed handler gets its up at once and no click follows.
// - Odd input is settled, with a log line: an up without a down is ignored; a second
//   down ends the first press without a click. Handlers destroyed or hidden mid-press
//   simply stop getting events.
// - isPointerOverUi tells whether the latest pointer event landed on a raycast target,
//   as it was when the event arrived (before handlers ran).
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class Engine;
class Canvas;
class Component;
class GameObject;
class Transform;

class UIEventSystem : public EngineSystem {
 public:
  explicit UIEventSystem(Engine& engine);
  UIEventSystem(const UIEventSystem&) = delete;
  UIEventSystem& operator=(const UIEventSystem&) = delete;

  void Dispatch(const std::vector<PointerEvent>& events);
  void OnInput(const std::vector<PointerEvent>& events) override { Dispatch(events); }

  // The topmost raycast target at this screen point, nullptr over no UI.
  GameObject* Raycast(Vec2 screen);

  bool IsPointerOverUi() const { return overUi_; }
  // The objects of the handlers now hovered, pressed and dragged (nullptr when none).
  GameObject* hoveredObject() const;
  GameObject* pressedObject() const;
  GameObject* draggedObject() const;

  float dragThreshold = 10;  // screen pixels

  // Canvases add themselves while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

 private:
  struct CanvasEntry {
    Canvas* canvas;
    uint64_t sequence;  // later enabled wins ties
  };

  void SortCanvases();
  GameObject* RaycastUnder(Transform& node, Vec2 screen, const Canvas& tree);
  PointerEventData MakeData(Vec2 position, Vec2 delta, GameObject* hit) const;
  void UpdateHover(Component* handler, const PointerEventData& data);
  void OnDown(Vec2 position);
  void OnMove(Vec2 position);
  void OnUp(Vec2 position);
  void EndPress(const PointerEventData& data, bool allowClick);

  Engine& engine_;
  std::vector<CanvasEntry> canvases_;
  uint64_t nextSequence_ = 1;
  Ref<Component> hovered_;
  Ref<Component> pressed_;
  Ref<Component> potentialDrag_;
  Ref<Component> dragged_;
  Vec2 lastPosition_;
  Vec2 pressPosition_;
  double pressTime_ = 0;
  bool pressing_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  bool overUi_ = false;
};

}  // namespace eng
