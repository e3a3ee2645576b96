/*
 * Adds a sine bob and a breathing scale to the object each frame, first taking out what the
 * previous frame added, which _offset and _factor remember.
 */
#include "game/presentation/IdleMotion.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SteadyMath.h"

void IdleMotion::OnEnable() { _time = 0; }

void IdleMotion::OnDisable() { Apply(0, 1); }

void IdleMotion::Apply(float offset, float factor) {
  eng::Vec3 p = transform().localPosition();
  p.y += offset - _offset;
  transform().SetLocalPosition(p);
  // Scale changes by ratio: going from 1.02 to 1.05 multiplies by 1.05 / 1.02. A _factor of 0
  // cannot be divided out, so it is skipped.
  if (factor != _factor && _factor != 0) transform().SetLocalScale(transform().localScale() * (factor / _factor));
  _offset = offset;
  _factor = factor;
}

void IdleMotion::Update() {
  _time += gameObject().engine().time().deltaTime;
  const float turn = 6.2831853f * (_time / (period > 0 ? period : 1) + phase);
  // Breathing runs at the bob's pace, a quarter turn behind: biggest as it rises.
  Apply(bobHeight * eng::SteadySin(turn), 1 + breathe * eng::SteadySin(turn - 1.5707963f));
}
