#include "window/LaunchSplash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/Roster.h"
#include "game/state/StatePersister.h"
#include "scenes/Scenes.h"

namespace brinewick {
namespace {

constexpr int kSplashOrder = 900;  // under the desktop overlay, over the boot screens

eng::RectTransform* Rect(eng::Engine& engine, const char* name, eng::GameObject* parent) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  return obj->AddComponent<eng::RectTransform>();
}

// The start screen's title, in its face and with its shadow, so nothing changes at the handover.
void Title(eng::Engine& engine, const char* name, eng::GameObject* logo, eng::Vec2 at, eng::Color color) {
  eng::RectTransform* title = Rect(engine, name, logo);
  title->SetSizeDelta({900, 150});
  title->SetAnchoredPosition(at);
  auto* label = title->gameObject().AddComponent<eng::UiText>();
  label->fontSize = 120;
  label->fontName = scenes::kDisplayFont;
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->SetColor(color);
  label->SetText("BRINEWICK");
}

// The palette's first colour; the game's first change of the pool is told to land on it.
eng::Color PoolColour() {
  StatePersister* sp = Toolbox::Instance() ? Toolbox::Instance()->statePersister.Get() : nullptr;
  if (!sp || sp->waterColors.empty()) return roster::DefaultWaterColors().front();
  sp->shownWaterIndex = 0;
  return sp->waterColors.front();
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
  fill->SetColor(PoolColour());

  // Where the start screen's logo sits, so the menu grows out of it.
  eng::RectTransform* logo = Rect(engine, "LaunchSplashLogo", &water->gameObject());
  logo->SetSizeDelta({860, 420});
  logo->SetAnchoredPosition({0, 520});
  auto* image = logo->gameObject().AddComponent<eng::UiImage>();
  image->sprite = "ui_logo";
  image->raycastTarget = false;

  Title(engine, "LaunchSplashTitleShadow", &logo->gameObject(), {6, -296}, eng::Color::Hex(0x1B3A63, 0.55f));
  Title(engine, "LaunchSplashTitle", &logo->gameObject(), {0, -290}, eng::Color::White());
}

}  // namespace brinewick
