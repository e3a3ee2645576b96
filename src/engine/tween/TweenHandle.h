#pragma once
// A weak handle to a running tween: a generation-checked id into the engine's tween
// pool. Once the tween completes or is killed the handle goes stale: IsActive() is false
// and every call on it does nothing, so it is safe to keep one in a field.
//
// The setters are meant for the line that creates the tween: it starts at the next
// frame step 6 (see TweenManager.h), and what it reads at its start (delay, relative,
// from, blendable) cannot change after that.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace eng {

class Object;

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  bool IsActive() const;

  TweenHandle& SetEase(Ease ease);
  // Back: overshoot; Elastic: amplitude and period (0: the curve's own).
  TweenHandle& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
  TweenHandle& SetEase(std::function<float(float)> curve);
  TweenHandle& SetDelay(float seconds);
  // loops: how many times it plays; -1 plays for ever.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  // The name it is killed and found by (e.g. "MoveTruck").
  TweenHandle& SetId(std::string id);
  // Killing by this object finds it, and its destruction stops the tween silently.
  TweenHandle& SetTarget(Object* target);
  // The end value is an offset from the start value.
  TweenHandle& SetRelative(bool on = true);
  // Adds its change to the property each frame, so blendable tweens on one property sum up.
  TweenHandle& SetBlendable(bool on = true);
  // Runs from the given value to the property's value at the start.
  TweenHandle& From();
  // true: real time, ignoring the time scale.
  TweenHandle& SetUpdate(bool unscaled);

  // complete: jump to the end and fire the completion first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  bool operator==(const TweenHandle&) const = default;

 protected:
  Tween* Node() const;

  uint32_t index_ = kNoTween;
  uint32_t generation_ = 0;
};

}  // namespace eng
