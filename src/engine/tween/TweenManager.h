#pragma once
// The engine's tweens, updated at frame step 6 (after routines, before LateUpdate).
//
// Rules:
// - A tween created before step 6 of a frame gets its first update in that frame's
//   step 6, with the whole frame's dt; one created during or after step 6 (in a callback,
//   in LateUpdate) first moves in the next frame. Tweens update in creation order.
// - Its delay runs first; then it reads its start values and moves on. So after n frames
//   of dt a tween of delay d has played n * dt - d seconds. All tweens that start in a
//   frame read their start values before any tween of that frame writes, so blendable
//   tweens started together share one start.
// - A sequence's children start when the sequence reaches them.
// - Scaled tweens follow Time.deltaTime; unscaled ones (SetUpdate(true)) the frame's real
//   duration, so they run under a time scale of 0.
// - A tween whose target has been destroyed stops silently, without its completion.
// - Completion: the tween is already stale (IsActive() false) when its OnComplete runs,
//   so the callback may start a tween of the same name, kill by name or target, or kill
//   everything. Killed nodes are reused only at the start or end of an update.
// - Nodes are pooled: a steady frame allocates nothing, loops included.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/tween/TweenPool.h"

namespace eng {

class Engine;
class Object;

class TweenManager : public EngineSystem {
 public:
  static constexpr int kFrameOrder = 10;  // before the animators, as step 6 has it
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float dt, float unscaledDt);
  void OnAnimate(const Time& time) override { Update(time.deltaTime, time.unscaledDeltaTime); }

  // A new top-level node; `what` names the caller in log lines. Tweens.h builds on this.
  TweenHandle Create(TweenKind kind, Object* target, float duration, const char* what);
  // The live node behind a handle, or nullptr.
  Tween* Find(const TweenHandle& handle) { return pool_.Resolve(handle.index(), handle.generation()); }
  TweenPool& pool() { return pool_; }

  // Kill the tweens of a target (an object also kills its components' tweens; a sequence
  // goes when anything in it has that target), by name, or all. With complete, each
  // jumps to its end and fires its completion first. Returns how many were running.
  int Kill(const Object* target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  // A handle's Kill. A tween inside a sequence stops playing; completing it is refused.
  void Kill(uint32_t index, bool complete);

  bool IsTweening(const Object* target) const;
  bool IsTweening(std::string_view id) const;
  // Top-level tweens, sequences and delayed calls still running.
  size_t activeCount() const;

 private:
  template <class Match>
  int KillMatching(Match match, bool complete);
  bool Targets(uint32_t index, const Object* target) const;
  void CompleteNow(uint32_t index);
  void Finish(uint32_t index);
  void Collect();

  TweenPool pool_;
  TweenPlayer player_;
  std::vector<uint32_t> active_;  // top-level nodes in creation order
};

}  // namespace eng
