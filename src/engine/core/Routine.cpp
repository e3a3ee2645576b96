/*
 * Records in a shared slot what a suspended routine waits for and which coroutine to resume.
 * Nested routines use the slot of their root: each wait stores itself as the leaf, and a finished
 * child passes control back to its parent.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // Returning the handle resumes the parent directly, without nesting another resume call. Only a
  // root, having no continuation, marks the slot finished.
  if (p.continuation) return p.continuation;
  if (p.slot) p.slot->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  try {
    // Rethrown so that the handlers below can tell the exception types apart.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
  if (slot) slot->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.continuation = parent;
  child.slot = parent.promise().slot;
  if (child.slot) child.slot->leaf = h_;
  return h_;
}

static double Now(bool realtime) {
  const Time& t = Engine::Current().time();
  return realtime ? t.realtimeSinceStartup : t.time;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineSlot* s = h.promise().slot;
  if (!s) return;
  s->leaf = h;
  s->wait = WaitKind::NextFrame;
  s->waitFrame = Engine::Current().time().frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineSlot* s = h.promise().slot;
  if (!s) return;
  s->leaf = h;
  s->wait = realtime ? WaitKind::Realtime : WaitKind::Seconds;
  s->wakeAt = Now(realtime) + seconds;
  s->waitFrame = Engine::Current().time().frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineSlot* s = h.promise().slot;
  if (!s) return;
  s->leaf = h;
  s->wait = WaitKind::Until;
  // Moved into the slot because the scheduler polls it from there.
  s->predicate = std::move(predicate);
}

}  // namespace eng
