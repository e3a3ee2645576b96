/*
 * Builds a full-width strip with one line of text on a canvas of its own, and refits both when the
 * screen size changes. Show nests the objects as root, strip and text; Update finds the strip as
 * the label's parent, so that nesting must stay. Show sets no font size or strip height: both come
 * from the first Update.
 */
#include "session/SavingOffBanner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace brinewick {
namespace {

constexpr int kSortingOrder = 900;  // over the game's panels, under the desktop's overlay
constexpr float kHeightShare = 0.04f;
const eng::Color kStrip = eng::Color::Hex(0x7A1F1F, 0.85f);

}  // namespace

SavingOffBanner* SavingOffBanner::Show(eng::Engine& engine, const std::string& reason) {
  eng::GameObject* root = engine.CreateObject(kObjectName);
  root->AddComponent<eng::RectTransform>();
  root->AddComponent<eng::Canvas>()->SetSortingOrder(kSortingOrder);
  engine.DontDestroyOnLoad(root);

  eng::GameObject* strip = engine.CreateObject("SavingOffStrip", &root->transform());
  auto* rt = strip->AddComponent<eng::RectTransform>();
  // Along the bottom edge, below the lower gate: the score and the coins stay in sight.
  rt->SetAnchors({0, 0}, {1, 0});
  // Pivot on the bottom edge, so the height set in Update grows upward from the screen's edge.
  rt->SetPivot({0.5f, 0});
  auto* fill = strip->AddComponent<eng::UiImage>();
  fill->SetColor(kStrip);
  fill->raycastTarget = false;

  eng::GameObject* text = engine.CreateObject("SavingOffText", &strip->transform());
  auto* textRect = text->AddComponent<eng::RectTransform>();
  textRect->SetAnchors({0, 0}, {1, 1});
  textRect->SetSizeDelta({0, 0});
  auto* label = text->AddComponent<eng::UiText>();
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->wordWrap = false;
  label->ellipsis = true;
  label->SetText("Not saving: " + reason);

  auto* banner = root->AddComponent<SavingOffBanner>();
  banner->label_ = label;
  return banner;
}

void SavingOffBanner::Update() {
  const eng::ScreenInfo& s = eng::Engine::Current().screen();
  // The fitted size starts at -1 by -1, so the first call with a label does the layout; later ones
  // return early until the width or height changes.
  if (!label_ || (s.width == fittedWidth_ && s.height == fittedHeight_)) return;
  fittedWidth_ = s.width;
  fittedHeight_ = s.height;
  const float h = float(std::max(s.height, 1)), w = float(std::max(s.width, 1));
  // The shorter side decides, so a wide, low window still shows the whole line.
  const float size = std::max(10.0f, std::min(h * kHeightShare * 0.6f, w * 0.035f));
  // In a 540x960 window the height allows 23.04 and the width 18.9, so the font is 18.9 and the
  // strip 34.02 high.
  label_->fontSize = size;
  if (auto* strip = label_->gameObject().transform().parent())
    strip->gameObject().GetComponent<eng::RectTransform>()->SetSizeDelta({0, size * 1.8f});
}

const std::string& SavingOffBanner::text() const {
  // Static, so the reference handed out stays valid when there is no label.
  static const std::string none;
  return label_ ? label_->text() : none;
}

}  // namespace brinewick
