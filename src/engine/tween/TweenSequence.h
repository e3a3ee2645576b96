#pragma once
// A sequence: tweens, intervals and callbacks laid out on one timeline that plays, loops
// and is killed as one tween. Build it on the line that creates it; once it has started
// it takes nothing more. A tween added to it is driven by it from then on (its own delay
// becomes a gap before it; endless loops inside a sequence play once).
#include <functional>
#include <string>
#include <utility>

#include "engine/tween/TweenHandle.h"

namespace eng {

class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;
  explicit TweenSequence(TweenHandle h) : TweenHandle(h) {}

  // After everything so far.
  TweenSequence& Append(TweenHandle tween);
  // At the same time as the previous Append, Join or Insert.
  TweenSequence& Join(TweenHandle tween);
  TweenSequence& Insert(float at, TweenHandle tween);
  TweenSequence& AppendInterval(float seconds);
  // Moves everything later by seconds.
  TweenSequence& PrependInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float at, std::function<void()> fn);

  // The handle's setters, returning the sequence so building can go on.
  TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) { TweenHandle::SetLoops(loops, type); return *this; }
  TweenSequence& SetDelay(float seconds) { TweenHandle::SetDelay(seconds); return *this; }
  TweenSequence& SetEase(Ease ease) { TweenHandle::SetEase(ease); return *this; }
  TweenSequence& SetId(std::string id) { TweenHandle::SetId(std::move(id)); return *this; }
  TweenSequence& SetTarget(Object* target) { TweenHandle::SetTarget(target); return *this; }
  TweenSequence& SetUpdate(bool unscaled) { TweenHandle::SetUpdate(unscaled); return *this; }
  TweenSequence& OnComplete(std::function<void()> fn) { TweenHandle::OnComplete(std::move(fn)); return *this; }

  // The length of one loop.
  float duration() const;

 private:
  Tween* Open(const char* what) const;
  TweenSequence& Place(double at, TweenHandle tween, const char* what);
};

}  // namespace eng
