#pragma once
// The tween API game code calls, on the running engine:
//
//   Tweens::Move(transform(), to, moveTime).SetEase(Ease::Linear).SetId("MoveTruck");
//   Tweens::Kill("MoveTruck");
//   Tweens::Sequence().Append(Tweens::Scale(t, 0.9f, 0.05f)).AppendInterval(1).SetLoops(-1);
//
// Transform tweens target the transform's object; colour, alpha, fill and material tweens
// target the component they change (killing by an object kills both). Every tween starts
// at the next frame step 6 (TweenManager.h) and reads its start value then, after its
// delay. Bad input (no target, a negative duration) logs one line and gives a stale
// handle or a duration of 0.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace eng {

class Object;
class Transform;

namespace Tweens {

// World position, local position, local scale, world and local Euler angles (degrees,
// interpolated as numbers: 0 to 720 turns twice).
TweenHandle Move(Transform& t, Vec3 to, float duration);
TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
TweenHandle Scale(Transform& t, Vec3 to, float duration);
TweenHandle Scale(Transform& t, float uniform, float duration);
TweenHandle Rotate(Transform& t, Vec3 eulerTo, float duration);
TweenHandle RotateLocal(Transform& t, Vec3 eulerTo, float duration);

// Shakes of local position and local rotation: the path swings `vibrato` times a second
// (at least twice), each swing turned up to `randomness` degrees from straight back,
// shrinking to nothing over the shake when fadeOut. Random draws come from the engine's
// seeded generator. A finished shake leaves the transform exactly where it started.
// A float strength shakes the position in x/y and the rotation about z.
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

// A float through a getter and a setter, or a value from `from` to `to` fed to a callback.
TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);

// Calls fn after `seconds` (scaled time unless SetUpdate(true)).
TweenHandle DelayedCall(float seconds, std::function<void()> fn);
TweenSequence Sequence();

int Kill(const Object* target, bool complete = false);
int Kill(Transform& t, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
bool IsTweening(std::string_view id);

namespace detail {
TweenHandle MakeProperty(Object* target, TweenGetter get, TweenSetter set, TweenValue to, float duration,
                         const char* what);

// Accessors for anything with color()/SetColor(), fillAmount()/SetFillAmount(), or
// material(); the target is always the T the tween was made for.
template <class T>
TweenValue GetColor(const Tween&, Object* o) { return TweenValue::Of(static_cast<T*>(o)->color()); }
template <class T>
void SetColor(const Tween&, Object* o, TweenValue v) { static_cast<T*>(o)->SetColor(v.color()); }
template <class T>
TweenValue GetAlpha(const Tween&, Object* o) { return TweenValue::Of(static_cast<T*>(o)->color().a); }
template <class T>
void SetAlpha(const Tween&, Object* o, TweenValue v) {
  eng::Color c = static_cast<T*>(o)->color();
  c.a = v.x;
  static_cast<T*>(o)->SetColor(c);
}
template <class T>
TweenValue GetFill(const Tween&, Object* o) { return TweenValue::Of(static_cast<T*>(o)->fillAmount()); }
template <class T>
void SetFill(const Tween&, Object* o, TweenValue v) { static_cast<T*>(o)->SetFillAmount(v.x); }
template <class T>
TweenValue GetMaterialColor(const Tween& t, Object* o) {
  return TweenValue::Of(static_cast<T*>(o)->material().GetColor(t.materialProperty));
}
template <class T>
void SetMaterialColor(const Tween& t, Object* o, TweenValue v) {
  static_cast<T*>(o)->material().SetColor(t.materialProperty, v.color());
}
void SetMaterialProperty(TweenHandle h, std::string property);
}  // namespace detail

// Colour and alpha of a sprite renderer, an image, a label: anything with
// `Color color() const` and `void SetColor(Color)`.
template <class T>
TweenHandle Tint(T* target, eng::Color to, float duration) {
  return detail::MakeProperty(target, &detail::GetColor<T>, &detail::SetColor<T>, TweenValue::Of(to), duration,
                              "Tweens::Tint");
}
template <class T>
TweenHandle Fade(T* target, float alpha, float duration) {
  return detail::MakeProperty(target, &detail::GetAlpha<T>, &detail::SetAlpha<T>, TweenValue::Of(alpha), duration,
                              "Tweens::Fade");
}
// Anything with `float fillAmount() const` and `void SetFillAmount(float)`.
template <class T>
TweenHandle Fill(T* target, float amount, float duration) {
  return detail::MakeProperty(target, &detail::GetFill<T>, &detail::SetFill<T>, TweenValue::Of(amount), duration,
                              "Tweens::Fill");
}
// A named colour of the material a renderer owns (`Material& material()`).
template <class T>
TweenHandle TintMaterial(T* renderer, std::string property, eng::Color to, float duration) {
  TweenHandle h = detail::MakeProperty(renderer, &detail::GetMaterialColor<T>, &detail::SetMaterialColor<T>,
                                       TweenValue::Of(to), duration, "Tweens::TintMaterial");
  detail::SetMaterialProperty(h, std::move(property));
  return h;
}

}  // namespace Tweens
}  // namespace eng
