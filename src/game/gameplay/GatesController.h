#pragma once
// The look of one gate: shown during a run, hidden between runs, and a touch animation
// when the character bounces off it. The bounce itself is the character's doing.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GatesController : public eng::Component {
 public:
  enum class GatesSide : int32_t { Up = 0, Down = 1 };

  GatesSide gatesSide = GatesSide::Up;

  void Appear();
  void Disappear();

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  eng::Ref<eng::Animator> _anim;
};
