// The other field objects: the pass after the field.
//
// Left out of the scene on purpose:
// - BigRedGuyController only ever climbs; our character runs back and forth between two
//   gates, so the figure would crawl through the field and out at the top. It belongs to
//   a climbing mode this game does not have.
// - SonarController (and the pool's hidden look) belong to a dark-water mode this game
//   does not have: no run hides the water or needs a periodic ping.
// - BombRotationHolder: nothing on our field is turned by its parent.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/DownBlock.h"
#include "engine/core/Settings.h"
#include "game/gameplay/FlasherController.h"
#include "scenes/GameSceneParts.h"

namespace scenes {

namespace {

constexpr int kFlashCanvasOrder = 900;  // over the field and the front-end

eng::GameObject* FindTagged(eng::Scene& scene, std::string_view tag) {
  for (auto& obj : scene.objects())
    if (obj->CompareTag(tag) && !obj->IsDestroyPending()) return obj.get();
  return nullptr;
}

// A white flash over the whole screen when the character dies: a soft one, never a frame
// of solid white, and none at all with accessibility.reduce-flashing. It never catches
// the pointer, so the taps of the death screen go through.
constexpr const char* kReduceFlashingKey = "accessibility.reduce-flashing";

eng::GameObject* BuildDeathFlash(eng::Scene& scene) {
  eng::GameObject* canvasObj = scene.CreateObject("FlashCanvas");
  canvasObj->AddComponent<eng::RectTransform>();
  auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  scaler->scaleMode = eng::CanvasScaler::ScaleMode::Expand;  // any window shape: the safe area
  canvasObj->AddComponent<eng::Canvas>()->SetSortingOrder(kFlashCanvasOrder);

  eng::GameObject* flash = scene.CreateObject("Flasher", &canvasObj->transform());
  auto* rt = flash->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  auto* img = flash->AddComponent<eng::UiImage>();
  img->sprite = "white";
  img->raycastTarget = false;
  auto* flasher = flash->AddComponent<FlasherController>();
  flasher->_image = img;
  flasher->_fadeDelay = 0.05f;
  flasher->_fadeTime = 0.4f;
  flasher->_peakAlpha = 0.6f;
  flash->SetActive(false);  // activating it plays the flash
  return flash;
}

}  // namespace

void BuildFieldObjects(eng::Scene& scene, GameSceneParts&) {
  if (eng::GameObject* downGate = FindTagged(scene, "GatesDown")) downGate->AddComponent<DownBlock>();

  eng::GameObject* flash = BuildDeathFlash(scene);
  eng::GameObject* player = FindTagged(scene, "Player");
  const bool reduceFlashing = eng::Settings::Current().IsDefined(kReduceFlashingKey) &&
                              eng::Settings::Current().GetBool(kReduceFlashingKey);
  CharController* character = player ? player->GetComponent<CharController>() : nullptr;
  if (character && !reduceFlashing) {
    // Scene binding: lives as long as the scene, and the handle notices a destroyed flash.
    character->OnCharDead.Add([flashRef = eng::Ref<eng::GameObject>(flash)] {
      if (eng::GameObject* f = flashRef.Get()) {
        f->SetActive(false);  // a flash still fading starts again from white
        f->SetActive(true);
      }
    });
  }
}

}  // namespace scenes
