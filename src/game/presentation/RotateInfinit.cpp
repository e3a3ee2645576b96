/*
 * Adds a small step to the z angle on each update, in one of three modes. useSinus matters only
 * when changeDirectionOverTime is set, and rotateConterClockwize only when it is not.
 */
#include "game/presentation/RotateInfinit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

void RotateInfinit::Start() {
  _dir = -1;
  _rotatingTime = 0;
}

void RotateInfinit::Update() {
  const eng::Time& time = gameObject().engine().time();
  const float dt = time.deltaTime;
  if (changeDirectionOverTime && useSinus) {
    // A speed of degreesSecond * sin(t) per second, so the swing is the same at any frame rate.
    Rotate(degreesSecond * float(std::sin(time.time)) * dt);
    return;
  }
  if (changeDirectionOverTime) {
    period = std::max(period, 0.0f);
    _rotatingTime += dt * _dir;
    if (_rotatingTime > period || _rotatingTime < 0) _dir = -_dir;
    Rotate(degreesSecond * dt * _dir);
    return;
  }
  _dir = rotateConterClockwize ? 1.0f : -1.0f;
  Rotate(degreesSecond * dt * _dir);
}

void RotateInfinit::Rotate(float degrees) {
  eng::Vec3 e = transform().localEulerAngles();
  // fmod keeps the sign and stops the angle growing without limit: 350 + 20 becomes 10, and -350 -
  // 20 becomes -10.
  e.z = std::fmod(e.z + degrees, 360.0f);
  transform().SetLocalEulerAngles(e);
}
