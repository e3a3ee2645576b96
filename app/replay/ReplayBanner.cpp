/*
 * Builds a separate canvas holding a panel image with a text label inside it, and hands back the
 * label so that the caller can change its words later. The objects are nested canvas, banner,
 * text, and all of them are made between BeginConstruction and EndConstruction.
 */
#include "replay/ReplayBanner.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "scenes/Scenes.h"

namespace brinewick {

eng::UiText* BuildReplayBanner(eng::Engine& e, const std::string& caption) {
  e.BeginConstruction();
  eng::GameObject* canvas = e.CreateObject("ReplayBannerCanvas");
  canvas->AddComponent<eng::RectTransform>();
  auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<eng::Canvas>()->SetSortingOrder(100);
  eng::GameObject* banner = e.CreateObject("ReplayBanner", &canvas->transform());
  auto* rt = banner->AddComponent<eng::RectTransform>();
  // Both anchors are the top left corner and y grows upwards, so the offset below means 165 to the
  // right of that corner and 70 below it.
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetSizeDelta({270, 86});
  rt->SetAnchoredPosition({165, -70});
  auto* back = banner->AddComponent<eng::UiImage>();
  back->sprite = "ui_toast";
  // Neither the panel nor its label is a raycast target; ReplayViewer recognises a tap on the
  // banner by its screen position instead.
  back->raycastTarget = false;
  eng::GameObject* text = e.CreateObject("ReplayBannerText", &banner->transform());
  auto* textRect = text->AddComponent<eng::RectTransform>();
  textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  textRect->SetSizeDelta({250, 80});
  auto* label = text->AddComponent<eng::UiText>();
  label->fontSize = 38;
  label->fontName = scenes::kDisplayFont;
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->SetText(caption);
  e.EndConstruction();
  return label;
}

}  // namespace brinewick
