/*
 * Moves a group of objects with the button that holds them. A press adds the offset to each
 * current position, while a release writes back the recorded places. Pointer enter and exit do the
 * same, but only while the button is held.
 */
#include "game/presentation/ButtonObjectsMover.h"

#include "engine/ui/RectTransform.h"

namespace {

eng::RectTransform* RectOf(const eng::Ref<eng::GameObject>& ref) {
  eng::GameObject* obj = ref.Get();
  return obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

void ButtonObjectsMover::Awake() {
  FixDefPoses();
  RegisterOperation("OnButtonDown", [this] { OnButtonDown(); });
  RegisterOperation("OnButtonUp", [this] { OnButtonUp(); });
  RegisterOperation("OnPointerEnter", [this] { OnPointerEnter(); });
  RegisterOperation("OnPointerExit", [this] { OnPointerExit(); });
  RegisterOperation("FixDefPoses", [this] { FixDefPoses(); });
}

// Call it again after the objects are laid out anew, and only while they are at rest: a call
// during a press would record the shifted places.
void ButtonObjectsMover::FixDefPoses() {
  _defPoses.assign(objectsToMove.size(), {});
  for (size_t i = 0; i < objectsToMove.size(); ++i)
    if (eng::RectTransform* rt = RectOf(objectsToMove[i])) _defPoses[i] = rt->anchoredPosition();
}

void ButtonObjectsMover::OnButtonDown() {
  _pressed = true;
  Shift();
}

void ButtonObjectsMover::OnButtonUp() {
  _pressed = false;
  Restore();
}

void ButtonObjectsMover::OnPointerEnter() {
  // The exit has already restored the places, so with the default offset an object at y 50 goes
  // 40, 50, 40.
  if (_pressed) Shift();
}

void ButtonObjectsMover::OnPointerExit() {
  if (_pressed) Restore();
}

void ButtonObjectsMover::Shift() {
  for (const eng::Ref<eng::GameObject>& ref : objectsToMove)
    if (eng::RectTransform* rt = RectOf(ref)) rt->SetAnchoredPosition(rt->anchoredPosition() + offset);
}

void ButtonObjectsMover::Restore() {
  // Objects added since the last recording have no place to return to and are skipped.
  for (size_t i = 0; i < objectsToMove.size() && i < _defPoses.size(); ++i)
    if (eng::RectTransform* rt = RectOf(objectsToMove[i])) rt->SetAnchoredPosition(_defPoses[i]);
}
