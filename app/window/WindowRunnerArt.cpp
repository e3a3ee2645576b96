#include "window/WindowRunnerArt.h"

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

// The screen pixels of the image's longer side; 0 without an image or a rect.
float PixelsOf(const eng::UiImage* image) {
  auto* rect = image ? image->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  return rect ? std::max(rect->size().x, rect->size().y) * CanvasScale(*rect) : 0.0f;
}

// fn(track) for each track of the animator's clips that animates the object itself.
template <class Fn>
void ForOwnTracks(const eng::Animator& animator, eng::AnimatedProperty property, Fn fn) {
  if (!animator.controller()) return;
  for (const eng::AnimatorState& state : animator.controller()->states())
    if (state.clip)
      for (const eng::AnimationTrack& track : state.clip->tracks())
        if (track.path.empty() && track.property == property) fn(track);
}

// The largest scale the animator's clips give the object itself (1 without any).
float LargestAnimatedScale(const eng::Animator& animator) {
  float largest = 1;
  ForOwnTracks(animator, eng::AnimatedProperty::LocalScale, [&](const eng::AnimationTrack& track) {
    for (const auto& key : track.vectors) largest = std::max({largest, std::abs(key.value.x), std::abs(key.value.y)});
  });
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
    const float pixels = PixelsOf(unit._icon.Get());
    for (const CharInfo& c : roster::DefaultRoster()) {
      want(c.shopSprite, pixels);
      grey.insert(c.shopSprite);
    }
    // The label of how a character is won, by the tile's character.
    const float labelPixels = PixelsOf(unit._labelImage.Get());
    want(unit._freeSprite, labelPixels);
    want(unit._chestSprite, labelPixels);
  };
  const StatePersister* state = engine.FindObjectOfType<StatePersister>();
  // The shop opens on the character playing: its big picture.
  auto wantBigPicture = [&](const SkinsShopController& shop) {
    if (state && state->IsRosterIndex(state->CurrentCharIndex()))
      want(state->chars[size_t(state->CurrentCharIndex())].bigShopSprite, PixelsOf(shop._bigIcon.Get()));
  };
  // The chest's prize may be any chest character not won yet: their big pictures.
  auto wantChestPrizes = [&](const ChestNodeController& chest) {
    if (!state) return;
    const float pixels = PixelsOf(chest._charIconImage.Get());
    for (int index : state->GetChestClosedCharIndexes()) want(state->chars[size_t(index)].bigShopSprite, pixels);
  };
  bool shopSeen = false;
  float worldScale = 0;
  if (eng::Camera* camera = engine.FindObjectOfType<eng::Camera>(); camera && camera->orthographicSize > 0)
    worldScale = float(engine.screen().height) / (2 * camera->orthographicSize);
  engine.ForEachObject([&](eng::GameObject& object) {
    objectShown = object.activeInHierarchy();
    if (auto* image = object.GetComponent<eng::UiImage>()) {
      const float pixels = PixelsOf(image);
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
      if (animator)
        ForOwnTracks(*animator, eng::AnimatedProperty::Sprite, [&](const eng::AnimationTrack& track) {
          for (const auto& key : track.sprites) want(key.value, pixels);
        });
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
