#include "game/presentation/IdleMotion.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void IdleMotion::OnEnable() {
  _restPosition = transform().localPosition();
  _restScale = transform().localScale();
  _time = 0;
}

void IdleMotion::OnDisable() {
  transform().SetLocalPosition(_restPosition);
  transform().SetLocalScale(_restScale);
}

void IdleMotion::Update() {
  _time += gameObject().engine().time().deltaTime;
  const float turn = 6.2831853f * (_time / (period > 0 ? period : 1) + phase);
  eng::Vec3 at = _restPosition;
  at.y += bobHeight * std::sin(turn);
  transform().SetLocalPosition(at);
  // Breathing runs at the bob's pace, a quarter turn behind: biggest as it rises.
  if (breathe != 0) transform().SetLocalScale(_restScale * (1 + breathe * std::sin(turn - 1.5707963f)));
}
