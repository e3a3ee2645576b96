/*
 * Keeps the registered animators in one list and advances them in a pass. Each animator remembers
 * its slot, so leaving only blanks that entry, and the gaps are closed after the pass; indices
 * therefore hold still while an update adds or removes animators.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

void AnimatorSystem::Register(Animator* animator) {
  assert(!animator->registered_ && "animator registered twice");
  animator->registered_ = true;
  animator->systemSlot_ = animators_.size();
  animators_.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
  if (!animator->registered_) return;
  assert(animators_[animator->systemSlot_] == animator);
  animators_[animator->systemSlot_] = nullptr;
  animator->registered_ = false;
  ++dead_;  // compacted after the next pass
}

void AnimatorSystem::Compact() {
  if (dead_ == 0) return;
  std::erase(animators_, nullptr);
  // Erasing shifts later entries down, and Unregister relies on the slot: [A, null, C] becomes [A,
  // C], and C moves from 2 to 1.
  for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = i;
  dead_ = 0;
}

void AnimatorSystem::Update(float dt) {
  assert(!updating_ && "AnimatorSystem::Update called from an animator");
  const float unscaledDt = engine_.time().unscaledDeltaTime;
  updating_ = true;
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    // Fetched by index each time, since a registration during Advance can reallocate the vector.
    Animator* a = animators_[i];
    if (a && !a->IsDestroyPending()) a->Advance(a->unscaledTime ? unscaledDt : dt);
  }
  updating_ = false;
  Compact();
}

}  // namespace eng
