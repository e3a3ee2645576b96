/*
 * Swaps one object's pivot on press and puts the original back on release.
 */
#include "game/presentation/ButtonObjectMover.h"

void ButtonObjectMover::Awake() {
  if (eng::GameObject* obj = objectToMove.Get()) {
    _trans = obj->GetComponent<eng::RectTransform>();
    // Recorded once, so a pivot changed after this step is lost at the next release.
    if (eng::RectTransform* rt = _trans.Get()) _defPivot = rt->pivot();
  }
  RegisterOperation("OnButtonDown", [this] { OnButtonDown(); });
  RegisterOperation("OnButtonUp", [this] { OnButtonUp(); });
}

void ButtonObjectMover::OnButtonDown() {
  if (eng::RectTransform* rt = _trans.Get()) rt->SetPivot(pressedObjectPivot);
}

void ButtonObjectMover::OnButtonUp() {
  if (eng::RectTransform* rt = _trans.Get()) rt->SetPivot(_defPivot);
}
