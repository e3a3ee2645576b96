/*
 * Runs the shake as a tween on whichever camera is main at the call, and does nothing without one.
 */
#include "game/gameplay/ShakeCamera.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

void ShakeCamera::Awake() { RegisterOperation("ShakeCameraNow", [this] { ShakeCameraNow(); }); }

void ShakeCamera::ShakeCameraNow() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // Comes before the new shake, which would otherwise start from a displaced position.
  eng::Tweens::Kill(kShakeId, true);
  eng::Tweens::ShakePosition(cam->transform(), _duration, _strength, _vibrato, _randomness, true)
      .SetId(std::string(kShakeId));
}
