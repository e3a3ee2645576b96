#include "game/presentation/ButtonRow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ButtonRow::LateUpdate() { Arrange(); }

void ButtonRow::Arrange() {
  int shown = 0;
  for (const eng::Ref<eng::GameObject>& b : buttons)
    if (b && b->activeSelf()) ++shown;
  int slot = 0;
  for (const eng::Ref<eng::GameObject>& b : buttons) {
    eng::GameObject* obj = b.Get();
    if (!obj || !obj->activeSelf()) continue;
    auto* rt = obj->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    // Reading the position lays out the rect's whole parent chain: once a frame is enough.
    const eng::Vec2 was = rt->anchoredPosition();
    eng::Vec2 at = was;
    at.x = (float(slot++) - float(shown - 1) / 2) * pitch;
    if (at.x != was.x) rt->SetAnchoredPosition(at);
  }
}
