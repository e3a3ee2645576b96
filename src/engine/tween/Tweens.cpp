/*
 * Creates the nodes behind the tween API and forwards kills and queries to the running engine's
 * TweenManager. A factory asks the manager for a node of some kind, finds it through the new
 * handle and fills in its accessors and end value; nothing is read from or written to the target
 * here. The accessors are plain functions without state of their own, so whatever differs between
 * tweens, such as float callbacks or a material property name, is kept on the node. Setters
 * chained on the returned handle complete the setup before the tween starts.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng::Tweens {
namespace {

// Looked up on each call and not kept, so the functions here follow whichever engine is current.
TweenManager& Manager() { return Engine::Current().System<TweenManager>(); }

// The cast is unchecked. It holds because the transform factories below pass &t.gameObject() as
// the target; an accessor built on this must not be paired with a component target.
Transform& TransformOf(Object* o) { return static_cast<GameObject*>(o)->transform(); }

TweenValue GetPosition(const Tween&, Object* o) { return TweenValue::Of(TransformOf(o).position()); }
void SetPosition(const Tween&, Object* o, TweenValue v) { TransformOf(o).SetPosition(v.vec3()); }
TweenValue GetLocalPosition(const Tween&, Object* o) { return TweenValue::Of(TransformOf(o).localPosition()); }
void SetLocalPosition(const Tween&, Object* o, TweenValue v) { TransformOf(o).SetLocalPosition(v.vec3()); }
TweenValue GetScale(const Tween&, Object* o) { return TweenValue::Of(TransformOf(o).localScale()); }
void SetScale(const Tween&, Object* o, TweenValue v) { TransformOf(o).SetLocalScale(v.vec3()); }
TweenValue GetRotation(const Tween&, Object* o) { return TweenValue::Of(TransformOf(o).eulerAngles()); }
void SetRotation(const Tween&, Object* o, TweenValue v) { TransformOf(o).SetEulerAngles(v.vec3()); }
TweenValue GetLocalRotation(const Tween&, Object* o) { return TweenValue::Of(TransformOf(o).localEulerAngles()); }
void SetLocalRotation(const Tween&, Object* o, TweenValue v) { TransformOf(o).SetLocalEulerAngles(v.vec3()); }

// The target is ignored, as these tweens have none; the functions stored on the node do the work,
// and a float travels in the x part of the TweenValue.
TweenValue GetFloat(const Tween& t, Object*) { return TweenValue::Of(t.getFloat()); }
void SetFloat(const Tween& t, Object*, TweenValue v) { t.setFloat(v.x); }

// Shared by the position and rotation shakes, which differ in their accessors and in the name used
// for warnings. No end value is set: a shake is described by strength, vibrato and randomness.
// Out-of-range settings are brought into range with a warning, so the shake still plays.
TweenHandle MakeShake(Transform& t, TweenGetter get, TweenSetter set, float duration, Vec3 strength, int vibrato,
                      float randomness, bool fadeOut, const char* what) {
  TweenHandle h = Manager().Create(TweenKind::Shake, &t.gameObject(), duration, what);
  Tween* node = Manager().Find(h);
  if (vibrato < 1) {
    Log::Warning(std::string(what) + ": vibrato " + std::to_string(vibrato) + " is below 1; using 1");
    vibrato = 1;
  }
  // Written as a negated range test so that NaN is caught too. 200 becomes 180, while -5 and NaN
  // both become 0.
  if (!(randomness >= 0 && randomness <= 180)) {
    Log::Warning(std::string(what) + ": randomness " + std::to_string(randomness) + " is outside 0..180; clamped");
    randomness = randomness > 180 ? 180 : 0;
  }
  node->get = get;
  node->set = set;
  node->shakeStrength = strength;
  node->vibrato = vibrato;
  node->randomness = randomness;
  node->fadeOut = fadeOut;
  return h;
}

}  // namespace

namespace detail {

// Common path of the transform tweens and the templates in the header. The get and set functions
// must match the real type of target, since they cast it back without a check. The start value is
// not captured here but read through get when the tween starts.
TweenHandle MakeProperty(Object* target, TweenGetter get, TweenSetter set, TweenValue to, float duration,
                         const char* what) {
  if (!target) {
    Log::Warning(std::string(what) + ": no target; nothing tweens");
    // An empty handle lets the caller keep chaining setters; SetMaterialProperty, too, simply
    // finds no node for it.
    return {};
  }
  TweenHandle h = Manager().Create(TweenKind::Property, target, duration, what);
  Tween* node = Manager().Find(h);
  node->get = get;
  node->set = set;
  node->endValue = to;
  return h;
}

// Called right after MakeProperty, before the tween can start, because the material getter needs
// the name to read its start value. A null renderer yields a handle without a node, hence the
// test.
void SetMaterialProperty(TweenHandle h, std::string property) {
  if (Tween* node = Manager().Find(h)) node->materialProperty = std::move(property);
}

}  // namespace detail

TweenHandle Move(Transform& t, Vec3 to, float duration) {
  return detail::MakeProperty(&t.gameObject(), GetPosition, SetPosition, TweenValue::Of(to), duration, "Tweens::Move");
}
TweenHandle MoveLocal(Transform& t, Vec3 to, float duration) {
  return detail::MakeProperty(&t.gameObject(), GetLocalPosition, SetLocalPosition, TweenValue::Of(to), duration,
                              "Tweens::MoveLocal");
}
TweenHandle Scale(Transform& t, Vec3 to, float duration) {
  return detail::MakeProperty(&t.gameObject(), GetScale, SetScale, TweenValue::Of(to), duration, "Tweens::Scale");
}
TweenHandle Scale(Transform& t, float uniform, float duration) {
  // A uniform 0.9 becomes the end scale (0.9, 0.9, 0.9).
  return Scale(t, Vec3(uniform, uniform, uniform), duration);
}
TweenHandle Rotate(Transform& t, Vec3 eulerTo, float duration) {
  return detail::MakeProperty(&t.gameObject(), GetRotation, SetRotation, TweenValue::Of(eulerTo), duration,
                              "Tweens::Rotate");
}
TweenHandle RotateLocal(Transform& t, Vec3 eulerTo, float duration) {
  return detail::MakeProperty(&t.gameObject(), GetLocalRotation, SetLocalRotation, TweenValue::Of(eulerTo), duration,
                              "Tweens::RotateLocal");
}

TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  // Works on the local position, so the object keeps following a parent that moves during the
  // shake.
  return MakeShake(t, GetLocalPosition, SetLocalPosition, duration, strength, vibrato, randomness, fadeOut,
                   "Tweens::ShakePosition");
}
TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return MakeShake(t, GetLocalRotation, SetLocalRotation, duration, strength, vibrato, randomness, fadeOut,
                   "Tweens::ShakeRotation");
}
TweenHandle ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vec3(0, 0, strength), vibrato, randomness, fadeOut);
}

// Both functions are moved into the node and called on later frames, so anything they capture by
// reference must outlive the tween.
TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  if (!get || !set) {
    Log::Warning("Tweens::Float: needs both a getter and a setter; nothing tweens");
    return {};
  }
  TweenHandle h = Manager().Create(TweenKind::Property, nullptr, duration, "Tweens::Float");
  Tween* node = Manager().Find(h);
  node->get = GetFloat;
  node->set = SetFloat;
  node->getFloat = std::move(get);
  node->setFloat = std::move(set);
  node->endValue = TweenValue::Of(to);
  return h;
}

TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) {
    Log::Warning("Tweens::Value: no callback; nothing tweens");
    return {};
  }
  TweenHandle h = Manager().Create(TweenKind::Property, nullptr, duration, "Tweens::Value");
  Tween* node = Manager().Find(h);
  node->set = SetFloat;
  node->setFloat = std::move(onValue);
  // There is no getter to read a start value from, so the caller's value is stored and marked as
  // given.
  node->hasFrom = true;
  node->fromValue = TweenValue::Of(from);
  node->endValue = TweenValue::Of(to);
  return h;
}

// The wait is the node's duration, not its delay, and fn is its completion. Inside a sequence the
// call therefore takes up its seconds on the timeline: appended at 2 with 1 second, it fires at 3
// going forward.
TweenHandle DelayedCall(float seconds, std::function<void()> fn) {
  TweenHandle h = Manager().Create(TweenKind::Interval, nullptr, seconds, "Tweens::DelayedCall");
  Manager().Find(h)->onComplete = std::move(fn);
  return h;
}

// Starts with length 0; the duration grows as tweens, intervals and callbacks are added.
TweenSequence Sequence() { return TweenSequence(Manager().Create(TweenKind::Sequence, nullptr, 0, "Tweens::Sequence")); }

int Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }
// Uses the same object the transform factories set as target, so it reaches moves, scales,
// rotations and shakes alike.
int Kill(Transform& t, bool complete) { return Manager().Kill(&t.gameObject(), complete); }
int Kill(std::string_view id, bool complete) { return Manager().Kill(id, complete); }
int KillAll(bool complete) { return Manager().KillAll(complete); }
bool IsTweening(const Object* target) { return Manager().IsTweening(target); }
bool IsTweening(std::string_view id) { return Manager().IsTweening(id); }

}  // namespace eng::Tweens
