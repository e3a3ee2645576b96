#include "engine/ui/UiButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace eng {

void UiButton::OnPointerEnter(const PointerEventData& e) {
  if (!interactable_ || hovered_) return;
  hovered_ = true;
  onPointerEnter(e);
}

void UiButton::OnPointerExit(const PointerEventData& e) {
  if (!hovered_) return;
  hovered_ = false;
  onPointerExit(e);
}

void UiButton::OnPointerDown(const PointerEventData& e) {
  if (!interactable_) return;
  pressed_ = true;
  onPointerDown(e);
}

void UiButton::OnPointerUp(const PointerEventData& e) {
  if (!pressed_) return;
  pressed_ = false;
  onPointerUp(e);
}

void UiButton::OnPointerClick(const PointerEventData&) {
  if (!interactable_) return;
  // Every click that reaches a button traces, whether a player or a script made it.
  Trace::Emit("press").Add("target", gameObject().name());
  onClick();
}

// Hidden mid-press: the event system no longer talks to it, so forget the press.
void UiButton::OnDisable() { pressed_ = hovered_ = false; }

}  // namespace eng
