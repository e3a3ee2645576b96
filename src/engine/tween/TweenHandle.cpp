/*
 * Applies chained settings to the pooled node behind a handle. Each setter looks the node up again
 * and returns the handle even when there is no node, so a chain carries on over a stale tween.
 * Delay, relative, blendable and from are refused once the tween has started; ease, callbacks, id,
 * target and time source can still change while it runs. Unusable values are logged, then replaced
 * or ignored.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

// Start-time settings change nothing once the tween runs; say so instead of ignoring it.
bool BeforeStart(const Tween& t, const char* what) {
  if (t.started) {
    Log::Warning(std::string("TweenHandle::") + what + ": the tween has already started; ignored");
    return false;
  }
  return true;
}

}  // namespace

// The pointer is for use within one call only, since the slot can later hold another tween. A
// missing engine counts as a stale handle.
Tween* TweenHandle::Node() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->System<TweenManager>().Find(*this) : nullptr;
}

bool TweenHandle::IsActive() const { return Node() != nullptr; }

TweenHandle& TweenHandle::SetEase(Ease ease) { return SetEase(ease, DefaultEaseParameter(ease)); }

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Tween* t = Node()) {
    t->ease = ease;
    t->easeParameter = overshootOrAmplitude;
    t->easePeriod = period;
    // EasedProgress prefers customEase, so a curve left here would hide the ease just chosen.
    t->customEase = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
  if (Tween* t = Node()) {
    if (!curve) {
      Log::Warning("TweenHandle::SetEase: empty curve; the tween keeps its ease");
      return *this;
    }
    t->customEase = std::move(curve);
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  Tween* t = Node();
  if (!t || !BeforeStart(*t, "SetDelay")) return *this;
  // Delays are run only for nodes without a parent, so one set on a child would not be played.
  if (t->parent != kNoTween) {
    Log::Warning("TweenHandle::SetDelay: the tween is inside a sequence; set it before adding it");
    return *this;
  }
  // The negated test also catches NaN, which a plain `seconds < 0` would let through.
  if (!(seconds >= 0) || std::isinf(seconds)) {
    Log::Warning("TweenHandle::SetDelay: delay " + std::to_string(seconds) + " is not a time; using 0");
    seconds = 0;
  }
  t->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  Tween* t = Node();
  if (!t) return *this;
  // A child's span is its duration times its loops, so going from 1 loop to 3 would stretch a 2 s
  // child to 6 s in a sequence already laid out.
  if (t->parent != kNoTween) {
    Log::Warning("TweenHandle::SetLoops: the tween is inside a sequence; set it before adding it");
    return *this;
  }
  if (loops == 0 || loops < -1) {
    Log::Warning("TweenHandle::SetLoops: " + std::to_string(loops) + " loops; playing once");
    loops = 1;
  }
  t->loops = loops;
  t->loopType = type;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Tween* t = Node()) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (Tween* t = Node()) t->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
  if (Tween* t = Node()) t->id = std::move(id);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
  // Null puts the node in the state of one created without a target, which runs with no check that
  // an object is still alive.
  if (Tween* t = Node()) t->target = target ? target->Handle() : HandleId{};
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool on) {
  if (Tween* t = Node(); t && BeforeStart(*t, "SetRelative")) t->relative = on;
  return *this;
}

TweenHandle& TweenHandle::SetBlendable(bool on) {
  if (Tween* t = Node(); t && BeforeStart(*t, "SetBlendable")) t->blendable = on;
  return *this;
}

TweenHandle& TweenHandle::From() {
  Tween* t = Node();
  if (!t || !BeforeStart(*t, "From")) return *this;
  // CaptureStart reads the end value of a From tween through the getter, so a write-only tween has
  // nothing to run to.
  if (t->kind != TweenKind::Property || !t->get) {
    Log::Warning("TweenHandle::From: only a tween of a readable property can run from a value; ignored");
    return *this;
  }
  t->isFrom = true;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  if (Tween* t = Node()) t->unscaled = unscaled;
  return *this;
}

void TweenHandle::Kill(bool complete) {
  Engine* engine = Engine::CurrentOrNull();
  // Kill by index checks no generation, so the handle is resolved first; otherwise a stale one
  // could kill the slot's next tween.
  if (engine && engine->System<TweenManager>().Find(*this)) engine->System<TweenManager>().Kill(index_, complete);
}

}  // namespace eng
