// The ghost that races the player's run: a faint copy of an earlier run's character on
// the character's line, drawn under the player's character and its shadow, over the
// coins and the sharks, in a soft glow, with two fainter copies trailing it and a ring
// for its bite.
// Built whether ghosts are on or not, so the field is the same either way.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/GhostSwimmer.h"
#include "game/state/Roster.h"
#include "game/state/StatePersister.h"
#include "scenes/FieldAnimations.h"
#include "scenes/GameSceneParts.h"

namespace scenes {
namespace {

// Under the character's shadow (18) and the character (20), over the coins (15).
constexpr int kGhostOrder = 17;
constexpr int kTrailOrder = 16;

eng::SpriteRenderer* GhostSprite(eng::Scene& scene, eng::GameObject* parent, std::string name, std::string sprite,
                                 int order) {
  eng::GameObject* obj = scene.CreateObject(std::move(name), &parent->transform());
  auto* s = obj->AddComponent<eng::SpriteRenderer>();
  s->sprite = std::move(sprite);
  s->sortingOrder = order;
  s->SetEnabled(false);
  return s;
}

}  // namespace

void BuildGhost(eng::Scene& scene, GameSceneParts& parts) {
  if (!parts.fieldRoot || !parts.gameManager) return;
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  const std::vector<CharInfo> roster = sp && !sp->chars.empty() ? sp->chars : roster::DefaultRoster();

  eng::GameObject* root = scene.CreateObject("Ghost", &parts.fieldRoot->transform());
  auto* ghost = root->AddComponent<GhostSwimmer>();
  for (const CharInfo& info : roster) ghost->_charSprites.push_back(field::CharSprite(info, "run"));
  const std::string look = ghost->_charSprites.empty() ? std::string() : ghost->_charSprites.front();
  for (int i = GhostSwimmer::kTrails - 1; i >= 0; --i)  // the farthest first, under the nearer
    ghost->_trail[i] = GhostSprite(scene, root, "GhostTrail" + std::to_string(i + 1), look, kTrailOrder);
  eng::SpriteRenderer* glow = GhostSprite(scene, root, "GhostGlow", "ghost_glow", kTrailOrder);
  glow->size = {1.5f, 1.5f};
  ghost->_glow = glow;
  ghost->_body = GhostSprite(scene, root, "GhostBody", look, kGhostOrder);
  eng::SpriteRenderer* mark = GhostSprite(scene, root, "GhostBite", "ui_bubble_ring", kGhostOrder);
  mark->size = {1.4f, 1.4f};  // its largest: it grows into it
  ghost->_mark = mark;
  if (CharController* ch = parts.gameManager->_charController.Get()) ghost->_player = &ch->gameObject();
}

}  // namespace scenes
