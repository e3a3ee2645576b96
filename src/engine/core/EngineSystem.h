#pragma once
// A system the frame steps beside the components: the UI's pointer routing, triggers,
// tweens, animators, and per-engine services such as sound. The modules above core
// provide them; core knows only this interface, so it depends on none of them.
//
// Rules:
// - A system is made the first time it is asked for (Engine::System<T>(), with the
//   engine as constructor argument when it takes one) and lives as long as its engine.
// - Within each hook, systems run by kFrameOrder (lowest first; a type without one is
//   0), ties in the order they were made. One made while a hook runs takes part from the
//   next hook on, or in this one when it sorts after the system that made it.
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace eng {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Frame step 1: the pointer events applied this frame.
  virtual void OnInput(const std::vector<PointerEvent>& /*events*/) {}
  // Frame step 2: once per fixed step.
  virtual void OnFixedStep() {}
  // Frame step 6, after the timed invocations.
  virtual void OnAnimate(const Time& /*time*/) {}
};

}  // namespace eng
