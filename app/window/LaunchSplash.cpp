#include "window/LaunchSplash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/state/Roster.h"

namespace brinewick {
namespace {

constexpr int kSplashOrder = 900;  // under the desktop overlay, over the boot screens

eng::RectTransform* Rect(eng::Engine& engine, const char* name, eng::GameObject* parent) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  return obj->AddComponent<eng::RectTransform>();
}

}  // namespace

void ShowLaunchSplash(eng::Engine& engine) {
  eng::Scene* active = engine.scenes().activeScene();
  if (engine.Find("LaunchSplash") || (active && active->name() == "Game")) return;
  eng::GameObject* root = engine.CreateObject("LaunchSplash");
  root->AddComponent<eng::RectTransform>();
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->scaleMode = eng::CanvasScaler::ScaleMode::Expand;
  root->AddComponent<eng::Canvas>()->SetSortingOrder(kSplashOrder);

  eng::RectTransform* water = Rect(engine, "LaunchSplashWater", root);
  water->SetAnchors({0, 0}, {1, 1});
  water->SetSizeDelta({0, 0});
  auto* fill = water->gameObject().AddComponent<eng::UiImage>();
  fill->SetColor(roster::DefaultWaterColors().front());

  // Where the start screen's logo sits, so the menu grows out of it.
  eng::RectTransform* logo = Rect(engine, "LaunchSplashLogo", &water->gameObject());
  logo->SetSizeDelta({860, 420});
  logo->SetAnchoredPosition({0, 520});
  auto* image = logo->gameObject().AddComponent<eng::UiImage>();
  image->sprite = "ui_logo";
  image->raycastTarget = false;

  eng::RectTransform* title = Rect(engine, "LaunchSplashTitle", &logo->gameObject());
  title->SetSizeDelta({900, 150});
  title->SetAnchoredPosition({0, -290});
  auto* label = title->gameObject().AddComponent<eng::UiText>();
  label->fontSize = 120;
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->SetText("BRINEWICK");
}

}  // namespace brinewick
