/*
 * Builds UI objects for tests in layers: MakeRect places an object under a parent, MakeImage adds
 * a graphic to it, and MakeButton adds a button and connects its events to a ButtonProbe. A canvas
 * from MakeCanvas is the usual root. The objects belong to the engine's scene and the helpers hand
 * back plain pointers, while the probe belongs to the test.
 */
#pragma once
// Builders for UI tests: a canvas, rects, buttons, all through the real components.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

namespace ui_test {

// Sixty steps make one second, which tests rely on when they count frames.
constexpr double kDt = 1.0 / 60.0;

// A match of 0.5 weighs width and height equally when the canvas is scaled to the screen.
inline eng::GameObject* MakeCanvas(eng::Engine& engine, std::string name = "Canvas", int sortingOrder = 0,
                                   float match = 0.5f) {
  eng::GameObject* obj = engine.CreateObject(std::move(name));
  obj->AddComponent<eng::RectTransform>();
  obj->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = match;
  obj->AddComponent<eng::Canvas>()->SetSortingOrder(sortingOrder);
  return obj;
}

// Centred, 100 x 100 unless told otherwise.
struct RectPlacement {
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 position;
  // Where the anchors are apart on an axis, the size is added to the span between them. A width of
  // 0 with anchors at 0 and 1 is therefore the parent's full width, not nothing.
  eng::Vec2 size{100, 100};

  // The setters return the placement itself, so they can be chained on a temporary in the call to
  // MakeRect.
  RectPlacement& Anchors(eng::Vec2 min, eng::Vec2 max) { anchorMin = min; anchorMax = max; return *this; }
  RectPlacement& Anchor(eng::Vec2 both) { return Anchors(both, both); }
  RectPlacement& Pivot(eng::Vec2 p) { pivot = p; return *this; }
  RectPlacement& At(eng::Vec2 p) { position = p; return *this; }
  RectPlacement& Size(eng::Vec2 s) { size = s; return *this; }
};

inline eng::RectTransform* MakeRect(eng::Engine& engine, eng::GameObject* parent, std::string name,
                                    const RectPlacement& place) {
  // The parent is given at creation, so the new object becomes its last sibling and is drawn over
  // the earlier ones.
  eng::GameObject* obj = engine.CreateObject(std::move(name), &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  rt->SetAnchors(place.anchorMin, place.anchorMax);
  rt->SetPivot(place.pivot);
  rt->SetSizeDelta(place.size);
  rt->SetAnchoredPosition(place.position);
  return rt;
}

// A centred-anchored image; the image catches the pointer.
inline eng::GameObject* MakeImage(eng::Engine& engine, eng::GameObject* parent, std::string name, eng::Vec2 position,
                                  eng::Vec2 size) {
  eng::RectTransform* rt = MakeRect(engine, parent, std::move(name), RectPlacement().At(position).Size(size));
  rt->gameObject().AddComponent<eng::UiImage>();
  return &rt->gameObject();
}

// A button that counts what it raised.
struct ButtonProbe {
  // Set by MakeButton and null until then.
  eng::UiButton* button = nullptr;
  int clicks = 0, downs = 0, ups = 0, enters = 0, exits = 0;
};

inline void MakeButton(eng::Engine& engine, eng::GameObject* parent, std::string name, eng::Vec2 position,
                       eng::Vec2 size, ButtonProbe& probe) {
  // The button needs the image, since the graphic is what the pointer hits.
  eng::GameObject* obj = MakeImage(engine, parent, std::move(name), position, size);
  probe.button = obj->AddComponent<eng::UiButton>();
  // The callbacks keep a reference to the probe, so it must not be moved or copied elsewhere while
  // the button can raise events. A probe in a growing vector would break this.
  probe.button->onClick.Add([&probe] { ++probe.clicks; });
  probe.button->onPointerDown.Add([&probe](const eng::PointerEventData&) { ++probe.downs; });
  probe.button->onPointerUp.Add([&probe](const eng::PointerEventData&) { ++probe.ups; });
  probe.button->onPointerEnter.Add([&probe](const eng::PointerEventData&) { ++probe.enters; });
  probe.button->onPointerExit.Add([&probe](const eng::PointerEventData&) { ++probe.exits; });
}

}  // namespace ui_test
