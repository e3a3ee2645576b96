/*
 * Keeps the list of top-level tweens and steps them once per Update: one pass runs delays and
 * starts, a second advances each tween and finishes those that are done. Callbacks may create,
 * kill or complete tweens in the middle of a pass, so killed nodes stay listed until Collect
 * removes them, and a completion asked for while a node is busy is put off until its walk returns.
 * Kills by target or id go through the same list.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

TweenManager::TweenManager(Engine& engine) : player_(pool_, engine.random()) {
  active_.reserve(256);
}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Create(TweenKind kind, Object* target, float duration, const char* what) {
  // Written as a negation so that NaN is caught along with negative durations.
  if (!(duration >= 0) || std::isinf(duration)) {
    Log::Warning(std::string(what) + ": duration " + std::to_string(duration) + " is not a time; using 0");
    duration = 0;
  }
  uint32_t index = pool_.Allocate();
  Tween& t = pool_[index];
  t.kind = kind;
  t.duration = duration;
  if (target) t.target = target->Handle();
  // Time-shaped nodes keep their time straight unless asked otherwise.
  if (kind == TweenKind::Sequence || kind == TweenKind::Interval || kind == TweenKind::Shake)
    t.ease = Ease::Linear;
  // Every node begins in this list; one that is given a parent leaves it at a later Collect, as
  // its sequence drives it from then on.
  active_.push_back(index);
  return TweenHandle(index, t.generation);
}

void TweenManager::Update(float dt, float unscaledDt) {
  Collect();
  const size_t n = active_.size();  // tweens created from here on wait for the next frame
  // Start pass: reading start values writes nothing (a From tween writes only its own
  // property) and calls nothing, so every tween starting now reads the frame's values.
  for (size_t i = 0; i < n; ++i) {
    Tween& t = pool_[active_[i]];
    // Target index 0 means the tween has no target. One whose target no longer resolves is not
    // started here; the next pass kills it.
    if (!t.started && !t.killed && t.parent == kNoTween && (t.target.index == 0 || Object::Resolve(t.target)))
      player_.RunDelay(active_[i], t.unscaled ? unscaledDt : dt);
  }
  for (size_t i = 0; i < n; ++i) {
    // Read by position up to the n taken above, because a callback that creates a tween may
    // reallocate active_.
    uint32_t index = active_[i];
    Tween& t = pool_[index];
    if (t.killed || t.parent != kNoTween) continue;
    if (t.target.index != 0 && !Object::Resolve(t.target)) {
      // Killed directly rather than through Finish, so onComplete does not fire for a lost target.
      pool_.Kill(index);
      continue;
    }
    t.busy = true;
    TweenPlayer::Outcome outcome = player_.Advance(index, t.unscaled ? unscaledDt : dt);
    t.busy = false;
    // Its own callback may have killed it during the walk; then neither a finish nor a pending
    // completion goes ahead.
    if (t.killed) continue;
    if (outcome == TweenPlayer::Outcome::Finished) {
      Finish(index);
    } else if (t.completeRequested) {
      // busy is already false here, so CompleteNow acts at once instead of asking again.
      t.completeRequested = false;
      CompleteNow(index);
    }
  }
  Collect();
}

void TweenManager::Collect() {
  if (!pool_.TakeTopLevelChange()) return;
  std::erase_if(active_, [this](uint32_t i) {
    const Tween& t = pool_[i];
    return t.killed || t.parent != kNoTween;
  });
  // Must follow the erase: otherwise active_ could still hold an index that the pool is free to
  // hand out again.
  pool_.ReleaseKilled();
}

void TweenManager::Finish(uint32_t index) {
  Tween& t = pool_[index];
  t.complete = true;
  // Killed before the callback runs, so a Kill made from inside onComplete passes over this tween
  // and cannot complete it twice.
  pool_.Kill(index);
  // The node's memory waits for the next Collect, so the callback runs from a live object.
  if (t.onComplete) t.onComplete();
}

void TweenManager::CompleteNow(uint32_t index) {
  Tween& t = pool_[index];
  if (t.killed) return;
  if (t.busy) {
    // Its own callback asked: finish once the walk in progress has unwound.
    t.completeRequested = true;
    return;
  }
  t.busy = true;
  bool alive = player_.GoToEnd(index);
  t.busy = false;
  // Callbacks on the way to the end may kill the node, in which case its completion is not fired.
  if (alive && !t.killed) Finish(index);
}

void TweenManager::Kill(uint32_t index, bool complete) {
  Tween& t = pool_[index];
  if (t.parent != kNoTween) {
    if (complete)
      Log::Warning("TweenHandle::Complete: a tween inside a sequence completes with its sequence; ignored");
    else
      pool_.Kill(index);
    return;
  }
  if (complete)
    CompleteNow(index);
  else
    pool_.Kill(index);
}

template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
  int count = 0;
  const size_t n = active_.size();  // completions may add tweens; those stay
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    const Tween& t = pool_[index];
    // Children are passed over since they end with their sequence; a search by target still finds
    // them, because Targets looks inside sequences.
    if (t.killed || t.parent != kNoTween || !match(index)) continue;
    // Counts matches, including a busy tween whose completion has only been requested so far.
    ++count;
    Kill(index, complete);
  }
  return count;
}

// A tween on a component also matches the component's game object, but one on the game object does
// not match its components. One matching child is enough to claim the whole sequence, so killing
// by that child's target ends the other children as well.
bool TweenManager::Targets(uint32_t index, const Object* target) const {
  const Tween& t = pool_[index];
  if (t.target.index != 0) {
    const Object* o = Object::Resolve(t.target);
    if (o == target) return true;
    if (auto* c = dynamic_cast<const Component*>(o); c && static_cast<const Object*>(&c->gameObject()) == target)
      return true;
  }
  for (uint32_t child : t.children)
    if (Targets(child, target)) return true;
  return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) {
    Log::Warning("Tweens::Kill: no target");
    return 0;
  }
  return KillMatching([&](uint32_t i) { return Targets(i, target); }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
  // Unnamed tweens have an empty id, so an empty search would match all of them.
  if (id.empty()) {
    Log::Warning("Tweens::Kill: empty tween id");
    return 0;
  }
  return KillMatching([&](uint32_t i) { return pool_[i].id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](uint32_t) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (uint32_t i : active_) {
    const Tween& t = pool_[i];
    if (!t.killed && t.parent == kNoTween && Targets(i, target)) return true;
  }
  return false;
}

bool TweenManager::IsTweening(std::string_view id) const {
  if (id.empty()) return false;
  for (uint32_t i : active_) {
    const Tween& t = pool_[i];
    if (!t.killed && t.parent == kNoTween && t.id == id) return true;
  }
  return false;
}

// The list can still hold killed or adopted nodes until the next Collect, so its size alone would
// count too many.
size_t TweenManager::activeCount() const {
  size_t n = 0;
  for (uint32_t i : active_) {
    const Tween& t = pool_[i];
    if (!t.killed && t.parent == kNoTween) ++n;
  }
  return n;
}

}  // namespace eng
