/*
 * Runs coroutines for components in reusable slots. Start runs a routine up to its first wait, and
 * each Resume call continues those whose wait is over. Stopping only marks a slot; Release later
 * destroys the coroutine and moves the generation on, so an old id finds nothing once the slot is
 * reused.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

RoutineScheduler::RoutineScheduler() { entries_.reserve(64); }
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(entries_.size());
    // Each entry has its own allocation, so its address holds when the vector grows: the promise
    // points at the slot, and a running routine may call Start itself.
    entries_.push_back(std::make_unique<Entry>());
  }
  Entry& e = *entries_[index];
  e.inUse = true;
  e.owner = owner;
  e.ownerRaw = owner;
  e.name = std::move(name);
  e.slot = RoutineSlot{};
  e.slot.root = routine.Release();
  e.slot.leaf = e.slot.root;
  e.slot.root.promise().slot = &e.slot;
  // Shifted by one because index 0 means no routine: entry 0 gives id 1, and Lookup subtracts it
  // again.
  RoutineId id{index + 1, e.generation};
  // Runs at once up to its first wait, as game code expects.
  e.slot.leaf.resume();
  // A routine that is over before its first wait is released here, so the returned id is already
  // stale. Within Resume the closing sweep does it, so no slot is freed and reused in mid-pass.
  if ((e.slot.finished || e.slot.stopped) && !resuming_) Release(e, index);
  return id;
}

RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineId id) const {
  if (id.index == 0 || id.index > entries_.size()) return nullptr;
  Entry* e = entries_[id.index - 1].get();
  return (e->inUse && e->generation == id.generation) ? e : nullptr;
}

void RoutineScheduler::Release(Entry& e, uint32_t index) {
  // Clear calls this on every entry; without the check a free slot would enter free_ twice and be
  // handed to two routines.
  if (!e.inUse) return;
  if (e.slot.root) e.slot.root.destroy();
  e.slot = RoutineSlot{};
  e.inUse = false;
  e.owner.Reset();
  e.ownerRaw = nullptr;
  e.name.clear();
  ++e.generation;
  free_.push_back(index);
}

void RoutineScheduler::Stop(RoutineId id) {
  // Only a mark, since the caller may be this very routine and a running coroutine must not be
  // destroyed. IsRunning reports false from now on.
  if (Entry* e = Lookup(id)) e->slot.stopped = true;
}

void RoutineScheduler::StopNamed(const Component* owner, std::string_view name) {
  for (auto& e : entries_)
    if (e->inUse && e->ownerRaw == owner && e->name == name) e->slot.stopped = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->inUse && e->ownerRaw == owner) e->slot.stopped = true;
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
  for (auto& e : entries_)
    if (e->inUse && !e->slot.stopped && !e->slot.finished && e->ownerRaw == owner && e->name == name)
      return true;
  return false;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  Entry* e = Lookup(id);
  return e && !e->slot.stopped && !e->slot.finished;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->inUse && !e->slot.stopped && !e->slot.finished;
  return n;
}

bool RoutineScheduler::Ready(const Entry& e, const Time& time) const {
  const RoutineSlot& s = e.slot;
  switch (s.wait) {
    case WaitKind::None: return true;
    // Strictly greater: with waitFrame 10 the routine is not ready in frame 10, and the timed
    // waits below hold to this however early wakeAt is.
    case WaitKind::NextFrame: return time.frameCount > s.waitFrame;
    case WaitKind::Seconds: return time.frameCount > s.waitFrame && time.time >= s.wakeAt;
    case WaitKind::Realtime:
      return time.frameCount > s.waitFrame && time.realtimeSinceStartup >= s.wakeAt;
    case WaitKind::Until: return s.predicate && s.predicate();
  }
  return false;
}

void RoutineScheduler::Resume(const Time& time) {
  resuming_ = true;
  // Entries appended by routines during this pass wait for the next call; one that takes a free
  // slot further along may still be visited.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (!e->inUse || e->slot.stopped || e->slot.finished) continue;
    Component* owner = e->owner.Get();
    // An inactive owner ends the routine for good; activating the object again does not continue
    // it.
    if (!owner || owner->IsDestroyPending() || !owner->gameObject().activeInHierarchy()) {
      e->slot.stopped = true;
      continue;
    }
    if (!Ready(*e, time)) continue;
    // Cleared before resuming, because the routine records its next wait while it runs and
    // clearing afterwards would wipe it.
    e->slot.wait = WaitKind::None;
    e->slot.predicate = nullptr;
    e->slot.leaf.resume();
  }
  resuming_ = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.inUse && (e.slot.stopped || e.slot.finished)) Release(e, uint32_t(i));
  }
}

void RoutineScheduler::Shift(double scaled, double real, int64_t frames) {
  for (auto& e : entries_) {
    if (!e->inUse) continue;
    RoutineSlot& s = e->slot;
    s.waitFrame += frames;
    // With the clock at 100 and wakeAt at 103, a shift of 50 gives 150 and 153, so three seconds
    // remain.
    if (s.wait == WaitKind::Seconds) s.wakeAt += scaled;
    if (s.wait == WaitKind::Realtime) s.wakeAt += real;
  }
}

void RoutineScheduler::Clear() {
  for (size_t i = 0; i < entries_.size(); ++i) Release(*entries_[i], uint32_t(i));
}

}  // namespace eng
