/*
 * Turns pointer events into hover, press, click and drag calls on UI components. Each event that
 * does not come from a key is raycast through the sorted canvases, and the object hit is searched
 * upward for the nearest handler of the needed kind. A press records its pointer and drag handlers
 * separately, and moves may then turn it into a drag before the release settles it. Handlers can
 * disable or destroy one another, so stored references are checked again before they are called.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRectMask.h"

namespace eng {
namespace {

// The nearest active, enabled component of kind H at or above obj.
template <class H>
Component* FindHandler(GameObject* obj) {
  // The result is a plain Component so that it can be kept in a Ref<Component> and compared by
  // address. Live casts it back to the handler type when it is called.
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<H*>(c.get())) return c.get();
  return nullptr;
}

// The handler behind a stored reference, if it may still get events.
template <class H>
H* Live(const Ref<Component>& ref) {
  Component* c = ref.Get();
  if (!c || !c->isActiveAndEnabled() || c->IsDestroyPending()) return nullptr;
  return dynamic_cast<H*>(c);
}

GameObject* ObjectOf(const Ref<Component>& ref) {
  Component* c = ref.Get();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

UIEventSystem::UIEventSystem(Engine& engine) : engine_(engine) { canvases_.reserve(16); }

GameObject* UIEventSystem::hoveredObject() const { return ObjectOf(hovered_); }
GameObject* UIEventSystem::pressedObject() const { return ObjectOf(pressed_); }
GameObject* UIEventSystem::draggedObject() const { return ObjectOf(dragged_); }

void UIEventSystem::AddCanvas(Canvas* canvas) {
  assert(canvas);
  // Adding a canvas again replaces its entry, which prevents duplicates and gives it a new
  // sequence number, moving it ahead of others with equal order.
  RemoveCanvas(canvas);
  canvases_.push_back({canvas, nextSequence_++});
}

void UIEventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == canvas; });
}

// Insertion sort: a handful of canvases, mostly in order already, and no allocation.
void UIEventSystem::SortCanvases() {
  // Front to back, the reverse of drawing: orders 0, 5, 5 with sequences 1, 2, 3 end up as
  // sequences 3, 2, 1.
  auto before = [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
      return a.canvas->sortingOrder() > b.canvas->sortingOrder();
    return a.sequence > b.sequence;
  };
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) std::swap(canvases_[j], canvases_[j - 1]);
}

GameObject* UIEventSystem::Raycast(Vec2 screen) {
  SortCanvases();
  for (const CanvasEntry& e : canvases_) {
    Canvas& c = *e.canvas;
    if (!c.isRootCanvas() && !c.overrideSorting()) continue;  // hit as part of its parent's tree
    if (GameObject* hit = RaycastUnder(c.transform(), screen, c)) return hit;
  }
  return nullptr;
}

// Reverse drawing order: children last to first, deepest first, then the node itself.
GameObject* UIEventSystem::RaycastUnder(Transform& node, Vec2 screen, const Canvas& tree) {
  GameObject& obj = node.gameObject();
  if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return nullptr;
  // The tree's own canvas is exempt from this test, otherwise an overriding canvas would reject
  // itself when its turn comes.
  if (&obj != &tree.gameObject()) {
    Canvas* nested = obj.GetComponent<Canvas>();
    if (nested && nested->isActiveAndEnabled() && nested->overrideSorting()) return nullptr;  // tried on its own
  }
  UiRectMask* mask = obj.GetComponent<UiRectMask>();
  // A miss here drops the whole subtree, children included, as well as the node's own graphics.
  if (mask && mask->isActiveAndEnabled() && !mask->Contains(screen)) return nullptr;
  const std::vector<Transform*>& children = node.children();
  // Testing before decrementing lets the unsigned index count down to 0 and skips the loop when
  // there are no children.
  for (size_t i = children.size(); i-- > 0;)
    if (GameObject* hit = RaycastUnder(*children[i], screen, tree)) return hit;
  for (const auto& c : obj.components()) {
    auto* g = dynamic_cast<UiGraphic*>(c.get());
    if (g && g->raycastTarget && g->isActiveAndEnabled() && !g->IsDestroyPending() && g->Raycast(screen)) return &obj;
  }
  return nullptr;
}

PointerEventData UIEventSystem::MakeData(Vec2 position, Vec2 delta, GameObject* hit) const {
  PointerEventData d;
  d.position = position;
  d.delta = delta;
  // Press position and time come from the current state, so OnDown has to store them before it
  // calls this.
  d.pressPosition = pressPosition_;
  d.pressTime = pressTime_;
  d.hit = hit;
  d.dragging = dragging_;
  return d;
}

void UIEventSystem::Dispatch(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& e : events) {
    if (e.fromKey) continue;
    switch (e.kind) {
      case PointerEvent::Kind::Down: OnDown(e.position); break;
      case PointerEvent::Kind::Move: OnMove(e.position); break;
      case PointerEvent::Kind::Up: OnUp(e.position); break;
    }
  }
}

void UIEventSystem::UpdateHover(Component* handler, const PointerEventData& data) {
  // Moving between children of one handler finds the same handler again, so it gets no exit and
  // enter pair.
  if (handler == hovered_.Get()) return;
  if (auto* old = Live<UiPointerHandler>(hovered_)) old->OnPointerExit(data);
  // Stored between the two calls, so hoveredObject() gives the new object while OnPointerEnter
  // runs and the old one during OnPointerExit.
  hovered_ = handler;
  if (auto* now = Live<UiPointerHandler>(hovered_)) now->OnPointerEnter(data);
}

void UIEventSystem::OnDown(Vec2 position) {
  if (pressing_) {
    Log::Info("UI: a second pointer down; the first press ends without a click");
    // The old press ends at its last known position, so this must come before lastPosition_
    // changes. The null hit gives no release target.
    EndPress(MakeData(lastPosition_, {}, nullptr), false);
  }
  Vec2 delta = position - lastPosition_;
  lastPosition_ = position;
  GameObject* hit = Raycast(position);
  overUi_ = hit != nullptr;
  pressing_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = position;
  pressTime_ = engine_.time().realtimeSinceStartup;
  PointerEventData data = MakeData(position, delta, hit);
  UpdateHover(FindHandler<UiPointerHandler>(hit), data);

  pressed_ = FindHandler<UiPointerHandler>(hit);
  // This may be a different component from the pressed one, such as a scroll view around a button.
  // Which of them keeps the press is decided in OnMove.
  potentialDrag_ = FindHandler<UiDragHandler>(hit);
  if (auto* d = Live<UiDragHandler>(potentialDrag_)) d->OnInitializePotentialDrag(data);
  if (auto* p = Live<UiPointerHandler>(pressed_)) p->OnPointerDown(data);
}

void UIEventSystem::OnMove(Vec2 position) {
  Vec2 delta = position - lastPosition_;
  lastPosition_ = position;
  GameObject* hit = Raycast(position);
  overUi_ = hit != nullptr;
  PointerEventData data = MakeData(position, delta, hit);
  UpdateHover(FindHandler<UiPointerHandler>(hit), data);
  if (!pressing_) return;

  // The distance is measured from where the press began, not from the last event, so slow movement
  // adds up. At a threshold of 10, an offset of (6, 8) is just enough.
  if (!dragging_ && potentialDrag_ && (position - pressPosition_).Length() >= dragThreshold) {
    if (auto* d = Live<UiDragHandler>(potentialDrag_)) {
      dragging_ = true;
      // The data was built before the drag began, so its flag has to be set by hand for the calls
      // below.
      data.dragging = true;
      eligibleForClick_ = false;
      dragged_ = potentialDrag_;
      // When one component handles both, it stays pressed and gets its OnPointerUp at the end of
      // the press instead.
      if (pressed_.Get() != dragged_.Get()) {
        if (auto* p = Live<UiPointerHandler>(pressed_)) p->OnPointerUp(data);
        pressed_.Reset();
      }
      d->OnBeginDrag(data);
    }
  }
  // Not an else branch: the move that begins a drag also delivers the first OnDrag, right after
  // OnBeginDrag.
  if (dragging_)
    if (auto* d = Live<UiDragHandler>(dragged_)) d->OnDrag(data);
}

void UIEventSystem::OnUp(Vec2 position) {
  if (!pressing_) {
    lastPosition_ = position;
    overUi_ = Raycast(position) != nullptr;
    Log::Info("UI: pointer up without a press, ignored");
    return;
  }
  // A release at a new position is first handled as a move, so a jump past the threshold still
  // becomes a drag and not a click.
  if (position != lastPosition_) OnMove(position);
  // Handlers run by OnMove may have changed what lies under the pointer, so the hit is found
  // afresh.
  GameObject* hit = Raycast(position);
  overUi_ = hit != nullptr;
  EndPress(MakeData(position, {}, hit), true);
}

void UIEventSystem::EndPress(const PointerEventData& data, bool allowClick) {
  // Found before OnPointerUp runs, so a handler that shows or hides objects on the up does not
  // change where the release landed.
  Component* releasedOn = FindHandler<UiPointerHandler>(data.hit);
  if (auto* p = Live<UiPointerHandler>(pressed_)) {
    p->OnPointerUp(data);
    // The up may have hidden or destroyed the handler: check again.
    if (allowClick && eligibleForClick_ && releasedOn == pressed_.Get())
      if (auto* still = Live<UiPointerHandler>(pressed_)) still->OnPointerClick(data);
  }
  // The end of the drag comes after the up, and dragged_ and dragging_ are still set while
  // OnEndDrag runs.
  if (dragging_)
    if (auto* d = Live<UiDragHandler>(dragged_)) d->OnEndDrag(data);
  // The references are dropped even when their handlers could no longer be called, so nothing
  // carries over into the next press.
  pressed_.Reset();
  potentialDrag_.Reset();
  dragged_.Reset();
  pressing_ = false;
  dragging_ = false;
  eligibleForClick_ = false;
}

}  // namespace eng
