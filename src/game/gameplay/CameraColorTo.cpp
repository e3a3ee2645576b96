#include "game/gameplay/CameraColorTo.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

// Taken at creation as well as at start, so a fade asked for before the first frame works.
void CameraColorTo::Awake() { _camera = gameObject().GetComponent<eng::Camera>(); }
void CameraColorTo::Start() { _camera = gameObject().GetComponent<eng::Camera>(); }

void CameraColorTo::ChangeCameraColorTo(eng::Color c, float duration) {
  eng::Camera* cam = _camera.Get();
  if (!cam) return;
  if (duration <= 0) {
    cam->backgroundColor = c;
    _changingColor = false;
    return;
  }
  _startColor = cam->backgroundColor;
  _destColor = c;
  _duration = duration;
  _timePassed = 0;
  _changingColor = true;
}

void CameraColorTo::Update() {
  if (!_changingColor) return;
  eng::Camera* cam = _camera.Get();
  if (!cam) {
    _changingColor = false;
    return;
  }
  _timePassed += gameObject().engine().time().deltaTime;
  if (_timePassed < _duration) {
    cam->backgroundColor = eng::Lerp(_startColor, _destColor, eng::Clamp01(_timePassed / _duration));
    return;
  }
  // The fade lands on the colour asked for, not one frame short of it.
  cam->backgroundColor = _destColor;
  _changingColor = false;
}
