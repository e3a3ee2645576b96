/*
 * Works out a step in degrees each frame in one of three ways, the sine mode taking precedence
 * over the timed swing and that over steady turning, and adds it to the z angle.
 */
#include "game/presentation/RotateInfinit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SteadyMath.h"

void RotateInfinit::Start() {
  _dir = -1;
  _rotatingTime = 0;
}

void RotateInfinit::Update() {
  const eng::Time& time = gameObject().engine().time();
  const float dt = time.deltaTime;
  if (changeDirectionOverTime && useSinus) {
    // A turn of degreesSecond * sin(t) each frame, unscaled: every frame is 1/60 s.
    Rotate(degreesSecond * float(eng::SteadySin(time.time)));
    return;
  }
  if (changeDirectionOverTime) {
    period = std::max(period, 0.0f);
    _rotatingTime += dt * _dir;
    // Start leaves _dir at -1 and the clock at 0, so the first step in time goes below 0 and flips
    // the direction.
    if (_rotatingTime > period || _rotatingTime < 0) _dir = -_dir;
    Rotate(degreesSecond * dt * _dir);
    return;
  }
  _dir = rotateConterClockwize ? 1.0f : -1.0f;
  Rotate(degreesSecond * dt * _dir);
}

void RotateInfinit::Rotate(float degrees) {
  eng::Vec3 e = transform().localEulerAngles();
  e.z = std::fmod(e.z + degrees, 360.0f);
  transform().SetLocalEulerAngles(e);
}
