#pragma once
// Placeholder, filled in by its own change.
namespace eng {
class Engine;
class Physics2D {
 public:
  explicit Physics2D(Engine& engine) : engine_(engine) {}
  void FixedStep();
 private:
  Engine& engine_;
};
}  // namespace eng
