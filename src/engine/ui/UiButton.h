#pragma once
// A button: onClick when pressed and released over it.
//
// Rules:
// - A non-interactable button still catches the pointer (it hides what is below) but
//   raises nothing new: no down, enter or click.
// - Up and exit pair with the down and enter it raised, even if it stopped being
//   interactable in between, so a press effect always gets to undo itself.
// - Game components that animate a press listen to onPointerDown / onPointerUp.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class UiButton : public Component, public UiPointerHandler {
 public:
  Event<> onClick;
  Event<const PointerEventData&> onPointerDown;
  Event<const PointerEventData&> onPointerUp;
  Event<const PointerEventData&> onPointerEnter;
  Event<const PointerEventData&> onPointerExit;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace eng
