// The game field: the game manager, the swim area with its corners and lanes, the two
// gates, the two coins, the character, the shark kinds, the splash and the score.
//
// Layout, in world units around the camera's centre (a portrait view about 10.8 x 19.2):
// ten lanes of 1.2 between y -5.4 and 6.6 (a shark sits on its lane's lower edge, so the
// sharks' centres run from -5.4 to 5.4); the corners lie just outside the view's sides,
// so a shark enters and leaves unseen (a wider window moves them out with its sides);
// the character runs on x = 0 between the gates at y +-7.8, the coins wait in front of
// them at +-6.7, clear of the lanes; the score sits above the upper gate at y 8.85.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BGController.h"
#include "game/gameplay/BumperController.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/CoinController.h"
#include "game/gameplay/GatesController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/ScoreController.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/BitmapText.h"
#include "game/state/Roster.h"
#include "game/state/StatePersister.h"
#include "scenes/FieldAnimations.h"
#include "scenes/GameSceneParts.h"

namespace scenes {
namespace {

constexpr float kSpawnX = 6.3f;         // half the view plus half a shark
constexpr float kLowestLaneY = -5.4f;
constexpr float kLaneHeight = 1.2f;
constexpr int kLanes = 10;
constexpr float kGateY = 7.8f;
constexpr float kCoinY = 6.7f;
constexpr float kCharStartY = -6.8f;
constexpr float kScoreY = 8.85f;
constexpr float kScoreGlyphScale = 0.8f;  // the 1.43-unit glyph art, about 1.14 high

// Sorting orders: sharks take 2..11 by lane, everything else of the field sits above.
constexpr int kGateOrder = 14;
constexpr int kCoinOrder = 15;
constexpr int kShadowOrder = 18;
constexpr int kCharOrder = 20;

eng::GameObject* Child(eng::Scene& scene, eng::GameObject* parent, std::string name, eng::Vec3 local) {
  eng::GameObject* obj = scene.CreateObject(std::move(name), &parent->transform());
  obj->transform().SetLocalPosition(local);
  return obj;
}

eng::SpriteRenderer* Sprite(eng::GameObject* obj, std::string sprite, eng::Vec2 size, int order) {
  auto* r = obj->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->sortingOrder = order;
  return r;
}

std::vector<CharInfo> Roster() {
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  return sp && !sp->chars.empty() ? sp->chars : roster::DefaultRoster();
}

GatesController* BuildGate(eng::Scene& scene, eng::GameObject* field, bool upper,
                           const std::shared_ptr<const eng::AnimatorController>& animator) {
  eng::GameObject* gate = Child(scene, field, upper ? "GatesUp" : "GatesDown", {0, upper ? kGateY : -kGateY, 0});
  gate->SetTag(upper ? "GatesUp" : "GatesDown");
  Sprite(gate, upper ? "gate_up" : "gate_down", {3.2f, 0.8f}, kGateOrder);
  gate->AddComponent<eng::BoxCollider2D>()->size = {3.0f, 0.6f};
  gate->AddComponent<eng::Animator>()->SetController(animator);
  auto* gc = gate->AddComponent<GatesController>();
  gc->gatesSide = upper ? GatesController::GatesSide::Up : GatesController::GatesSide::Down;
  return gc;
}

CoinController* BuildCoin(eng::Scene& scene, eng::GameObject* field, bool upper,
                          const std::shared_ptr<const eng::AnimatorController>& animator) {
  eng::GameObject* coin = Child(scene, field, upper ? "CoinUp" : "CoinDown", {0, upper ? kCoinY : -kCoinY, 0});
  coin->SetTag(std::string(Constants::kCoinTag));
  Sprite(coin, "coin", {1, 1}, kCoinOrder);
  coin->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
  coin->AddComponent<eng::Animator>()->SetController(animator);
  auto* cc = coin->AddComponent<CoinController>();
  coin->SetActive(false);  // switched on by the first run
  return cc;
}

CharController* BuildCharacter(eng::Scene& scene, eng::GameObject* field) {
  eng::GameObject* start = Child(scene, field, "CharStartPosition", {0, kCharStartY, 0});
  eng::GameObject* player = Child(scene, field, "Player", {0, kCharStartY, 0});
  player->SetTag("Player");
  std::vector<CharInfo> roster = Roster();
  auto* sprite = Sprite(player, field::CharSprite(roster.front(), "idle"), {1, 1}, kCharOrder);
  sprite->SetEnabled(false);  // nobody on the field before the first run
  player->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
  auto* anim = player->AddComponent<eng::Animator>();
  anim->SetController(field::CharacterAnimator(roster));

  eng::GameObject* shadow = Child(scene, player, "Shadow", {0, -0.45f, 0});
  Sprite(shadow, "char_shadow", {0.9f, 0.35f}, kShadowOrder);
  shadow->SetActive(false);
  auto* bubbles = Child(scene, player, "Bubbles", {0, -0.4f, 0})->AddComponent<eng::ParticleSystem>();
  bubbles->rate = 10;
  bubbles->velocity = {0, -0.6f};

  auto* ch = player->AddComponent<CharController>();
  ch->moveSpeed = 3;
  ch->personalSoundFactor = 0.25f;
  ch->charPersonalSoundMaxCounter = 3;
  ch->shadow = shadow;
  ch->bubbles = bubbles;
  ch->startPosition = start;
  ch->_anim = anim;
  ch->_spr = sprite;
  return ch;
}

void BuildSpawnArea(eng::Scene& scene, eng::GameObject* field, MainGameManager& gm) {
  float top = kLowestLaneY + kLaneHeight * float(kLanes);
  gm.upLeftSpawnPoint = Child(scene, field, "UpLeftSpawnPoint", {-kSpawnX, top, 0});
  gm.downLeftSpawnPoint = Child(scene, field, "DownLeftSpawnPoint", {-kSpawnX, kLowestLaneY, 0});
  gm.upRightSpawnPoint = Child(scene, field, "UpRightSpawnPoint", {kSpawnX, top, 0});
  gm.downRightSpawnPoint = Child(scene, field, "DownRightSpawnPoint", {kSpawnX, kLowestLaneY, 0});
  gm.numberOfLanes = kLanes;
  // The corners stay at the portrait frame's sides at any window: the run is the same
  // everywhere, and a wide window shows the sharks fade in there (FrameEdgeFade).

  const float fallTime = 0.45f;  // inside the manager's timeToFallDown
  for (const field::SharkKind& kind : {field::SharkKind{"SharkGrey", "shark_grey", false},
                                       field::SharkKind{"SharkTiger", "shark_tiger", false},
                                       field::SharkKind{"SharkHammer", "shark_hammer", true}})
    gm.truckPrefabs.push_back(field::SharkTemplate(kind, fallTime));
}

void BuildBumpers(eng::Scene& scene, eng::GameObject* field) {
  eng::GameObject* bumpers = Child(scene, field, "Bumpers", {0, 0, 0});
  auto splash = [&](std::string name, float x) {
    auto* p = Child(scene, bumpers, std::move(name), {x, 0, 0})->AddComponent<eng::ParticleSystem>();
    p->sprite = "drop";
    p->loop = false;
    p->duration = 0.2f;
    p->rate = 30;
    p->velocity = {x < 0 ? 1.5f : -1.5f, 0};
    return p;
  };
  auto* bc = bumpers->AddComponent<BumperController>();
  bc->_bounceLeft = splash("BounceLeft", -5.2f);
  bc->_bounceRight = splash("BounceRight", 5.2f);
}

// The run's score in bitmap digits, centred in the strip between the view's top edge
// (9.6 on a 9:16 screen, higher on taller ones) and the upper gate; a pulse stays inside.
ScoreController* BuildScore(eng::Scene& scene, eng::GameObject* field) {
  eng::GameObject* obj = Child(scene, field, "Score", {0, kScoreY, 0});
  auto* text = obj->AddComponent<BitmapText>();
  text->fontPrefix = "glyph_";
  text->defaultText = "0";
  text->xAlign = BitmapText::XAlignment::Center;
  text->scale = kScoreGlyphScale;
  text->sortingLayer = "UI";  // over every field sprite, under the front-end's canvases
  auto* score = obj->AddComponent<ScoreController>();
  obj->SetActive(false);  // shown during runs only
  return score;
}

}  // namespace

void BuildField(eng::Scene& scene, GameSceneParts& parts) {
  eng::GameObject* fieldRoot = scene.CreateObject("Field");
  if (parts.camera) {
    eng::Vec3 c = parts.camera->transform().position();
    fieldRoot->transform().SetPosition({c.x, c.y, 0});
  }

  eng::GameObject* managerObj = Child(scene, fieldRoot, "MainGameManager", {0, 0, 0});
  auto* gm = managerObj->AddComponent<MainGameManager>();
  gm->bangShowTime = 0.76f;
  gm->timeToFallDown = 0.5f;
  gm->enemyesEnabled = true;
  gm->minSpawnTime = 0.4f;
  gm->maxSpawnTime = 1.0f;
  gm->minSpeedTime = 1.0f;
  gm->maxSpeedTime = 5.0f;
  gm->spawnTimeChangePhase = 10;
  gm->bangPrefab = field::BangTemplate();
  BuildSpawnArea(scene, fieldRoot, *gm);

  auto gateAnimator = field::GateAnimator();
  gm->gatesUp = BuildGate(scene, fieldRoot, true, gateAnimator);
  gm->gatesDown = BuildGate(scene, fieldRoot, false, gateAnimator);
  auto coinAnimator = field::CoinAnimator();
  gm->coinUpController = BuildCoin(scene, fieldRoot, true, coinAnimator);
  gm->coinDownController = BuildCoin(scene, fieldRoot, false, coinAnimator);
  gm->_charController = BuildCharacter(scene, fieldRoot);
  BuildBumpers(scene, fieldRoot);
  gm->_scoreText = BuildScore(scene, fieldRoot);
  if (parts.background) gm->_bgController = parts.background;

  parts.gameManager = gm;
  parts.fieldRoot = fieldRoot;
}

}  // namespace scenes
