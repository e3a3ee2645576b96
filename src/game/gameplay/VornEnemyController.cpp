#include "game/gameplay/VornEnemyController.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/MainGameManager.h"

void VornEnemyController::Awake() {
  RegisterOperation("KillAfterFall", [this] { KillAfterFall(); });
}

// The 2D equivalent of a half turn about the vertical axis: every sprite of the shark
// is flipped. Scale is left alone because the fall clip animates it.
void VornEnemyController::Mirror() {
  std::vector<eng::SpriteRenderer*> sprites;
  gameObject().GetComponentsInChildren(sprites, true);
  for (eng::SpriteRenderer* s : sprites) s->flipX = !s->flipX;
  _mirrored = !_mirrored;
}

void VornEnemyController::MoveFromTo(eng::Vec3 from, eng::Vec3 to, float moveTime, bool checkRotation) {
  // Mirror toggles the flips, so this expects sprites that still face left; equal x values count
  // as not swimming right.
  if (checkRotation && from.x < to.x) Mirror();
  fromPoint = from;
  toPoint = to;
  transform().SetPosition(from);
  _move.Kill();
  // The time is for the whole path, so speed follows from distance: 18 units in 6 s is 3 units per
  // second.
  _move = eng::Tweens::Move(transform(), to, moveTime);
  _move.SetEase(eng::Ease::Linear).SetId(std::string(kMoveActionName));
}

namespace {

// Transform::position for several at once: the corners share a parent (the field), often
// with the shark, so each parent's world matrix is worked out once and applied as
// position() applies it, to the same floats.
void WorldPositions(const eng::Transform* const (&of)[5], eng::Vec3 (&out)[5]) {
  const eng::Transform* parent = nullptr;
  eng::Affine2 matrix;
  for (size_t i = 0; i < 5; ++i) {
    const eng::Transform* p = of[i]->parent();
    if (!p) {
      out[i] = of[i]->localPosition();
      continue;
    }
    if (p != parent) {
      parent = p;
      matrix = p->WorldMatrix();
    }
    out[i] = matrix.Apply(of[i]->localPosition());
  }
}

}  // namespace

bool VornEnemyController::OutOfPool() const {
  const eng::GameObject* ul = upLeftSpawnPoint.Get();
  const eng::GameObject* dl = downLeftSpawnPoint.Get();
  const eng::GameObject* ur = upRightSpawnPoint.Get();
  const eng::GameObject* dr = downRightSpawnPoint.Get();
  if (!ul || !dl || !ur || !dr) return false;
  eng::Vec3 at[5];
  WorldPositions({&transform(), &ul->transform(), &dl->transform(), &ur->transform(), &dr->transform()}, at);
  const eng::Vec3 p = at[0], pul = at[1], pdl = at[2], pur = at[3], pdr = at[4];
  return p.x > std::max(pur.x, pdr.x) || p.x < std::min(pul.x, pdl.x) || p.y > std::max(pur.y, pul.y) ||
         p.y < std::min(pdl.y, pdr.y);
}

void VornEnemyController::Update() {
  if (!OutOfPool()) return;
  if (_leaving)
    if (eng::GameObject* smoke = gameObject().FindChild("BigSmokeParticle")) {
      // Detached before the shark is destroyed, since children go with their parent; the smoke
      // then lasts smokeLifetime seconds.
      smoke->transform().SetParent(nullptr, true);
      eng::Destroy(smoke, smokeLifetime);
    }
  NotifyEnemyGone();
  eng::Destroy(&gameObject());
}

void VornEnemyController::FallDown() {
  _leaving = true;
  if (eng::GameObject* bubbles = gameObject().FindChild("BubblesPart")) bubbles->SetActive(false);
  if (auto* collider = gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
  // Ends the swim, so the tween no longer writes the position while the shark falls.
  _move.Kill();
  // The lane is freed as the fall begins, not when it ends.
  NotifyEnemyGone();
  eng::Animator* anim = gameObject().GetComponent<eng::Animator>();
  if (!anim) {
    // Nothing would ever call KillAfterFall.
    eng::Log::Warning("GM: shark '" + gameObject().name() + "' has no fall animation; removed at once");
    KillAfterFall();
    return;
  }
  anim->SetTrigger("Fall");
}

// Does not report the lane itself; it relies on FallDown having done so.
void VornEnemyController::KillAfterFall() { eng::Destroy(&gameObject()); }

// Once per shark: a lane freed twice could free a newer shark's lane.
void VornEnemyController::NotifyEnemyGone() {
  if (_laneFreed) return;
  // Set before the call, so a nested call from EnemyGone would return at once.
  _laneFreed = true;
  if (MainGameManager* m = gm.Get()) m->EnemyGone(lane);
}
