#include "WindowRunnerArt.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/menus/ShopUnit.h"
#include "game/menus/SkinsShopController.h"
#include "game/state/Roster.h"
#include "game/state/StatePersister.h"

namespace brinewick {
namespace {

// Screen pixels per canvas unit of the UI tree the rect is in.
float CanvasScale(eng::RectTransform& rect) {
  eng::RectTransform* root = &rect;
  while (eng::RectTransform* up = root->parentRect()) root = up;
  const float h = root->rect().height;
  return h > 0 ? root->screenRect().height / h : 1.0f;
}

}  // namespace

void PrepareSceneArt(eng::Engine& engine, eng::sdl::SdlTextures& textures) {
  std::unordered_map<std::string, float> largest;
  std::unordered_set<std::string> grey;
  std::unordered_set<std::string> shown;  // on screen now: handed to the workers first
  bool objectShown = false;
  auto want = [&](const std::string& name, float pixels) {
    if (name.empty() || pixels < 1) return;
    float& at = largest[name];
    at = std::max(at, pixels);
    if (objectShown) shown.insert(name);
  };
  // A shop tile learns its character when the shop opens, shown in grey while locked:
  // every character's icon, in colour and grey, at the tile's size.
  auto wantShopIcons = [&](const ShopUnit& unit) {
    eng::UiImage* icon = unit._icon.Get();
    auto* rect = icon ? icon->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return;
    const float pixels = std::max(rect->size().x, rect->size().y) * CanvasScale(*rect);
    for (const CharInfo& c : roster::DefaultRoster()) {
      want(c.shopSprite, pixels);
      grey.insert(c.shopSprite);
    }
  };
  // The shop opens on the character playing: its big picture.
  auto wantBigPicture = [&](const SkinsShopController& shop) {
    eng::UiImage* big = shop._bigIcon.Get();
    auto* rect = big ? big->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    const StatePersister* state = engine.FindObjectOfType<StatePersister>();
    if (!rect || !state) return;
    const int current = state->CurrentCharIndex();
    if (state->IsRosterIndex(current))
      want(state->chars[size_t(current)].bigShopSprite, std::max(rect->size().x, rect->size().y) * CanvasScale(*rect));
  };
  bool shopSeen = false;
  float worldScale = 0;
  if (eng::Camera* camera = engine.FindObjectOfType<eng::Camera>(); camera && camera->orthographicSize > 0)
    worldScale = float(engine.screen().height) / (2 * camera->orthographicSize);
  engine.ForEachObject([&](eng::GameObject& object) {
    objectShown = object.activeInHierarchy();
    if (auto* image = object.GetComponent<eng::UiImage>())
      if (auto* rect = object.GetComponent<eng::RectTransform>()) {
        const eng::Vec2 size = rect->size();
        const float pixels = std::max(size.x, size.y) * CanvasScale(*rect);
        want(image->sprite, pixels);
        want(image->overrideSprite, pixels);
      }
    if (auto* shop = object.GetComponent<SkinsShopController>()) wantBigPicture(*shop);
    if (auto* unit = object.GetComponent<ShopUnit>(); unit && !shopSeen) {
      shopSeen = true;  // the tiles are all one size
      wantShopIcons(*unit);
    }
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>(); sprite && worldScale > 0) {
      const eng::Vec3 scale = object.transform().lossyScale();
      want(sprite->sprite, std::max(sprite->size.x * std::abs(scale.x), sprite->size.y * std::abs(scale.y)) * worldScale);
    }
  });
  for (bool now : {true, false})
    for (const auto& [name, pixels] : largest)
      if ((shown.count(name) > 0) == now) textures.Prepare(name, pixels, pixels, grey.count(name) > 0);
}

}  // namespace brinewick
