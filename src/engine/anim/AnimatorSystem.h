#pragma once
// Advances every enabled Animator once a frame (step 6), in the order they were enabled.
// Animators enabled during the pass start next frame; ones disabled during it are skipped.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;
class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  static constexpr int kFrameOrder = 20;  // after the tweens, as step 6 has it
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void Update(float dt);
  void OnAnimate(const Time& time) override { Update(time.deltaTime); }
  size_t count() const { return animators_.size() - dead_; }

 private:
  friend class Animator;
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  void Compact();

  Engine& engine_;
  std::vector<Animator*> animators_;  // nullptr once gone
  size_t dead_ = 0;
  bool updating_ = false;
};

}  // namespace eng
