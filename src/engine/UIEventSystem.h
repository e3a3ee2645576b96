#pragma once
// Placeholder, filled in by its own change.
#include <vector>
#include "engine/Input.h"
namespace eng {
class Engine;
class UIEventSystem {
 public:
  explicit UIEventSystem(Engine& engine) : engine_(engine) {}
  void Dispatch(const std::vector<PointerEvent>& events);
 private:
  Engine& engine_;
};
}  // namespace eng
