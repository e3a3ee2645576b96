#pragma once
// Placeholder, filled in by its own change.
namespace eng {
class Engine;
class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  void Update(float dt, float unscaledDt);
 private:
  Engine& engine_;
};
}  // namespace eng
