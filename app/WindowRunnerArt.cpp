#include "WindowRunnerArt.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/MainGameManager.h"
#include "game/menus/ChestNodeController.h"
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

// The largest scale the animator's clips give the object itself (1 without any).
float LargestAnimatedScale(const eng::Animator& animator) {
  float largest = 1;
  if (!animator.controller()) return largest;
  for (const eng::AnimatorState& state : animator.controller()->states())
    if (state.clip)
      for (const eng::AnimationTrack& track : state.clip->tracks())
        if (track.path.empty() && track.property == eng::AnimatedProperty::LocalScale)
          for (const auto& key : track.vectors) largest = std::max({largest, std::abs(key.value.x), std::abs(key.value.y)});
  return largest;
}

}  // namespace

void PrepareSceneArt(eng::Engine& engine, eng::sdl::SdlTextures& textures, bool shownOnly) {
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
    // The label of how a character is won, by the tile's character.
    eng::UiImage* label = unit._labelImage.Get();
    if (auto* labelRect = label ? label->gameObject().GetComponent<eng::RectTransform>() : nullptr) {
      const float labelPixels = std::max(labelRect->size().x, labelRect->size().y) * CanvasScale(*labelRect);
      want(unit._freeSprite, labelPixels);
      want(unit._chestSprite, labelPixels);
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
  // The chest's prize may be any chest character not won yet: their big pictures.
  auto wantChestPrizes = [&](const ChestNodeController& chest) {
    eng::UiImage* icon = chest._charIconImage.Get();
    auto* rect = icon ? icon->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    const StatePersister* state = engine.FindObjectOfType<StatePersister>();
    if (!rect || !state) return;
    const float pixels = std::max(rect->size().x, rect->size().y) * CanvasScale(*rect);
    for (int index : state->GetChestClosedCharIndexes()) want(state->chars[size_t(index)].bigShopSprite, pixels);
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
    if (auto* chest = object.GetComponent<ChestNodeController>()) wantChestPrizes(*chest);
    if (auto* unit = object.GetComponent<ShopUnit>(); unit && !shopSeen) {
      shopSeen = true;  // the tiles are all one size
      wantShopIcons(*unit);
    }
    if (worldScale <= 0) return;
    const eng::Vec3 scale = object.transform().lossyScale();
    const float objectScale = std::max(std::abs(scale.x), std::abs(scale.y));
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
      // Every look its animator gives it (a character's idle and run), at the largest
      // scale the animator takes it to.
      const eng::Animator* animator = object.GetComponent<eng::Animator>();
      const float pixels = std::max(sprite->size.x, sprite->size.y) * objectScale * worldScale *
                           (animator ? LargestAnimatedScale(*animator) : 1.0f);
      want(sprite->sprite, pixels);
      if (animator && animator->controller())
        for (const eng::AnimatorState& state : animator->controller()->states())
          if (state.clip)
            for (const eng::AnimationTrack& track : state.clip->tracks())
              if (track.path.empty() && track.property == eng::AnimatedProperty::Sprite)
                for (const auto& key : track.sprites) want(key.value, pixels);
    }
    if (auto* particles = object.GetComponent<eng::ParticleSystem>())
      want(particles->sprite, particles->startSize * objectScale * worldScale);
    // What the field spawns later: sharks and the splash.
    if (auto* game = object.GetComponent<MainGameManager>()) {
      std::vector<const eng::Template*> templates = {&game->bangPrefab};
      for (const eng::Template& t : game->truckPrefabs) templates.push_back(&t);
      for (const eng::Template* t : templates)
        for (const eng::Template::Art& art : t->art) want(art.sprite, art.size * worldScale);
    }
  });
  for (bool now : {true, false})
    for (const auto& [name, pixels] : largest)
      if ((shown.count(name) > 0) == now && (now || !shownOnly)) textures.Prepare(name, pixels, pixels, grey.count(name) > 0);
}

}  // namespace brinewick
