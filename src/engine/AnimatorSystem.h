#pragma once
// Placeholder, filled in by its own change.
namespace eng {
class Engine;
class AnimatorSystem {
 public:
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
  void Update(float dt);
 private:
  Engine& engine_;
};
}  // namespace eng
