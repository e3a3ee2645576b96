#pragma once
// Advances every enabled Animator once a frame (step 6), in the order they were enabled.
// Animators enabled during the pass start next frame; ones disabled during it are skipped.
#include <cstddef>
#include <vector>

namespace eng {

class Engine;
class Animator;

class AnimatorSystem {
 public:
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void Update(float dt);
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
